/*
 * Plays each effect by moving its one particle system to the point and starting it. No copies are
 * made, so a repeated play moves the same system. The effect a method uses must be assigned.
 */
#include "debug/VfxManager.h"

#include "platform/core/Random.h"

namespace Scripts_Vfx {

void VfxManager::Describe(hh::TypeBuilder<VfxManager>& type) {
    type.Field("cameraTransform", &VfxManager::cameraTransform)
        .Field("directionalBlood", &VfxManager::directionalBlood)
        .Field("hugeBloodSplash", &VfxManager::hugeBloodSplash)
        .Field("criticalBloodSplash", &VfxManager::criticalBloodSplash)
        .Field("DustPoof", &VfxManager::DustPoof)
        .Field("trajectoryGradient", &VfxManager::trajectoryGradient);
}

void VfxManager::PlayDirectionalBlood(const hh::Vector3& pos) {
    // A value of 0.7 gives the spray; 0.4 or less gives the splash.
    if (hh::Random::Value() > 0.4f) {
        // Turns the system's forward axis to world up.
        directionalBlood->transform().SetRotation(hh::math::FromToRotation(hh::math::Forward, hh::math::Up));
        PlayAt(*directionalBlood, pos);
    } else {
        PlayAt(*criticalBloodSplash, pos);
    }
}

void VfxManager::PlayBloodHugeSplash(const hh::Vector3& pos) {
    PlayAt(*hugeBloodSplash, pos);
}

void VfxManager::PlayDustPoof(const hh::Vector3& pos) {
    PlayAt(*DustPoof, pos);
}

void VfxManager::PlayAt(hh::ParticleSystem& effect, const hh::Vector3& pos) {
    // Moved first, so that the play starts at the new point.
    effect.transform().SetPosition(pos);
    effect.Play();
}

}  // namespace Scripts_Vfx
