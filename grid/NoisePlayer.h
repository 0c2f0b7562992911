#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

namespace hh {
class AudioSource;
}

class PlayerMove;

// Footstep noise: each footfall of the run animation puffs particles that grow and darken with
// the character's speed, and sounds a step while it moves.
class NoisePlayer : public hh::Behaviour {
public:
    hh::Ref<PlayerMove> pMove;
    hh::Ref<hh::ParticleSystem> leftFootNoise;
    hh::Ref<hh::ParticleSystem> rightFootNoise;
    hh::Color lightColor = hh::Color::White();
    hh::Color intenseColor = hh::Color::White();
    float minSize = 0.1f;
    float maxSize = 0.5f;
    float currentSize = 0;
    hh::Color currentColor{0, 0, 0, 0};
    std::optional<hh::ParticleSystem::MainModule> leftFootMain;
    std::optional<hh::ParticleSystem::MainModule> rightFootMain;
    float percentage = 0;
    // The step sound; silent while the character stands.
    hh::Ref<hh::AudioSource> stepSound;

    static void Describe(hh::TypeBuilder<NoisePlayer>& type);

    void Awake() override;
    // Before the first frame: the main settings of both puffs.
    void Start() override;
    void Update() override;

    // Bound to the footfalls of the run animation.
    void PlayLeftFootNoise();
    void PlayRightFootNoise();

private:
    void PlayFoot(hh::ParticleSystem& foot);
};
