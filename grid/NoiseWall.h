#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class ParticleSystem;
struct Prefab;
}  // namespace hh

// One wall opening's noise: its particle effect plays while the opening's point is free.
class NoiseWall : public hh::Behaviour {
public:
    std::shared_ptr<const hh::Prefab> noiseParticlesObj;
    hh::Ref<hh::ParticleSystem> noiseParticles;

    static void Describe(hh::TypeBuilder<NoiseWall>& type);

    // Clones the effect at `position`, looking along `direction`, at the top of the scene.
    void InitNoiseParticles(const hh::Vector3& position, const hh::Vector3& direction);
    // Plays (true) or stops the effect and counts the opening in or out of the noise meter.
    void ControlNoise(bool active);
};
