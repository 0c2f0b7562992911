/*
 * Delays the particle system's play in a coroutine, started here or by EmojiControl.
 */
#include "enemy/EmojiElement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

void EmojiElement::Describe(hh::TypeBuilder<EmojiElement>& type) {
    type.Field("emojiType", &EmojiElement::emojiType);
}

void EmojiElement::Awake() {
    _emojiParticles = GetComponent<hh::ParticleSystem>();
}

void EmojiElement::PlayEmoji() {
    StartCoroutine(PlayEmojiWithDelay());
}

hh::Routine EmojiElement::PlayEmojiWithDelay() {
    // The wait is drawn anew for each play.
    co_await hh::WaitForSeconds(hh::Random::Range(minDelay, maxDelay));
    _emojiParticles->Play();
}

void EmojiElement::StopEmoji() {
    // Cancelled first, or a pending wait could start the effect again after the stop.
    StopAllCoroutines();
    _emojiParticles->Stop();
}
