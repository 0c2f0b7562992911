/*
 * Creates one noise effect from a prefab, then switches it on and off while keeping the shared
 * noise count in step. InitNoiseParticles must come before ControlNoise, which uses the particle
 * system it stores.
 */
#include "grid/NoiseWall.h"

#include "grid/NoiseManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

void NoiseWall::Describe(hh::TypeBuilder<NoiseWall>& type) {
    type.Field("noiseParticlesObj", &NoiseWall::noiseParticlesObj);
}

void NoiseWall::InitNoiseParticles(const hh::Vector3& position, const hh::Vector3& direction) {
    if (!noiseParticlesObj) throw hh::MissingReferenceError("NoiseWall.noiseParticlesObj is not set");
    hh::GameObject* clone =
        hh::Instantiate(*noiseParticlesObj, position, hh::math::LookRotation(direction, hh::math::Up));
    noiseParticles = clone ? clone->GetComponentInChildren<hh::ParticleSystem>() : nullptr;
}

void NoiseWall::ControlNoise(bool active) {
    if (active) {
        noiseParticles->Play();
    } else {
        noiseParticles->Stop();
    }
    // Shifts the count on every call without looking at the previous state, so calls must
    // alternate, starting with true.
    NoiseManager::Instance().currentNoisesCount += active ? 1 : -1;
}
