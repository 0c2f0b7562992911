/*
 * Queries a sphere into a list of fixed length, which Scan then reads.
 */
#include "debug/SphereChecker.h"

#include "debug/Gizmoss.h"

void SphereChecker::Describe(hh::TypeBuilder<SphereChecker>& type) {
    type.Field("debug", &SphereChecker::debug)
        .Field("radius", &SphereChecker::radius)
        .Field("layerMask", &SphereChecker::layerMask)
        .Field("arrayLength", &SphereChecker::arrayLength);
}

void SphereChecker::Start() {
    // A negative length counts as 0; converted directly to size_t it would become huge.
    colliders.assign(static_cast<size_t>(std::max(arrayLength, 0)), {});
}

void SphereChecker::OnDrawGizmos() {
    if (!debug) return;
    Gizmoss::Color = hh::Color::Black();
    Gizmoss::DrawCircle(transform().Position(), radius, hh::math::Up);
}

void SphereChecker::SetRadius(float value) {
    radius = value;
}

void SphereChecker::SetLayerMask(hh::LayerMask mask) {
    layerMask = mask;
}

void SphereChecker::Overlap() {
    // Emptied before each query, so slots it leaves unfilled hold no colliders from the last scan.
    colliders.assign(static_cast<size_t>(std::max(arrayLength, 0)), {});
    hh::Physics::OverlapSphereNonAlloc(transform().Position(), radius, colliders, layerMask);
}
