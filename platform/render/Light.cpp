/*
 * Lights join a shared list as they are enabled and leave it when disabled; Main walks it from the
 * front. A light switched off and on again therefore goes behind the others.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {
std::vector<Ref<Light>>& Registered() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("skyAmbient", &Light::skyAmbient)
        .Field("groundAmbient", &Light::groundAmbient);
}

void Light::OnEnable() {
    Registered().emplace_back(this);
}

void Light::OnDisable() {
    // Entries whose Ref has gone null are dropped in the same pass.
    std::erase_if(Registered(), [this](const Ref<Light>& light) { return !light || light.Get() == this; });
}

Light* Light::Main() {
    for (const auto& light : Registered()) {
        if (light && light->IsActiveAndEnabled()) return light.Get();
    }
    return nullptr;
}

}  // namespace hh
