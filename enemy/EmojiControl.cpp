/*
 * Gathers the emoji elements below its object in Awake, both in one full list and in a list for
 * each mood. PlayEmoji resets the full list, then picks from the mood's list. The chosen element
 * does the waiting and playing itself.
 */
#include "enemy/EmojiControl.h"

#include "enemy/EmojiElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

void EmojiControl::Describe(hh::TypeBuilder<EmojiControl>& type) {
    type.Field("TargetTransform", &EmojiControl::TargetTransform)
        .Method("PlayEmoji", &EmojiControl::PlayEmoji)
        .Method("PlayAngry", &EmojiControl::PlayAngry)
        .Method("PlayScared", &EmojiControl::PlayScared)
        .Method("PlayHappy", &EmojiControl::PlayHappy)
        .Method("PlayDied", &EmojiControl::PlayDied);
}

void EmojiControl::Awake() {
    for (EmojiElement* element : gameObject().GetComponentsInChildren<EmojiElement>()) {
        _emojiElements.emplace_back(element);
        // An element whose mood has no list is still in the full list, so it is reset with the
        // others.
        if (std::vector<hh::Ref<EmojiElement>>* list = ListFor(element->emojiType))
            list->emplace_back(element);
    }
}

void EmojiControl::Update() {
    if (TargetTransform) transform().SetPosition(TargetTransform->Position());
}

void EmojiControl::PlayEmoji(EmojiType emojiType) {
    for (const hh::Ref<EmojiElement>& element : _emojiElements) {
        if (element) element->gameObject().SetActive(false);
    }
    // Everything is switched on again before the chosen element starts its coroutine.
    for (const hh::Ref<EmojiElement>& element : _emojiElements) {
        if (element) element->gameObject().SetActive(true);
    }
    std::vector<hh::Ref<EmojiElement>>* list = ListFor(emojiType);
    if (!list || list->empty()) return;
    // The upper bound is exclusive: three effects give index 0, 1 or 2.
    EmojiElement& chosen = *(*list)[hh::Random::Range(0, static_cast<int>(list->size()))];
    // Run on the element, so that its own StopEmoji can cancel the wait.
    chosen.StartCoroutine(chosen.PlayEmojiWithDelay());
}

std::vector<hh::Ref<EmojiElement>>* EmojiControl::ListFor(EmojiType emojiType) {
    switch (emojiType) {
        case EmojiType::Angry:
            return &angryEmojis;
        case EmojiType::Scared:
            return &scaredEmojis;
        case EmojiType::Happy:
            return &happyEmojis;
        case EmojiType::Died:
            return &diedEmojis;
    }
    // Reached only for a value outside the four moods.
    return nullptr;
}
