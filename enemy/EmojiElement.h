#pragma once

#include "enemy/EmojiType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class ParticleSystem;
}

// One emoji effect: the particle system on its own object, played after a short random delay.
class EmojiElement : public hh::Behaviour {
public:
    static constexpr float minDelay = 0.01f;
    static constexpr float maxDelay = 0.2f;

    EmojiType emojiType = EmojiType::Angry;
    hh::Ref<hh::ParticleSystem> _emojiParticles;

    static void Describe(hh::TypeBuilder<EmojiElement>& type);

    void Awake() override;

    void PlayEmoji();
    hh::Routine PlayEmojiWithDelay();
    // Cancels a pending play and stops the effect.
    void StopEmoji();
};
