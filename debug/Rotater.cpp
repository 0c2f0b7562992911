/*
 * Settles the target and the direction in Start, then turns a little in each Update.
 */
#include "debug/Rotater.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

void Rotater::Describe(hh::TypeBuilder<Rotater>& type) {
    type.Field("_transform", &Rotater::_transform)
        .Field("randomReverse", &Rotater::randomReverse)
        .Field("x", &Rotater::x)
        .Field("y", &Rotater::y)
        .Field("z", &Rotater::z);
}

void Rotater::Start() {
    if (!_transform) _transform = &transform();
    // The upper bound is exclusive, so the draw is -1, 0 or 1, and -1 flips all axes together.
    if (randomReverse && hh::Random::Range(-1, 2) == -1) {
        x = -x;
        y = -y;
        z = -z;
    }
}

void Rotater::Update() {
    float dt = hh::Time::deltaTime;
    // At 90 degrees per second, a 0.02 second frame turns 1.8 degrees.
    _transform->Rotate(
        hh::Vector3(static_cast<float>(x) * dt, static_cast<float>(y) * dt, static_cast<float>(z) * dt),
        hh::Space::Self);
}
