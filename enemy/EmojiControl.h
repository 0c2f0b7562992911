#pragma once

#include <vector>

#include "enemy/EmojiType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Transform;
}

class EmojiElement;

// A group of emoji effects that follows a target and plays one random effect of a mood on request.
class EmojiControl : public hh::Behaviour {
public:
    std::vector<hh::Ref<EmojiElement>> _emojiElements;
    hh::Ref<hh::Transform> TargetTransform;
    std::vector<hh::Ref<EmojiElement>> angryEmojis;
    std::vector<hh::Ref<EmojiElement>> scaredEmojis;
    std::vector<hh::Ref<EmojiElement>> diedEmojis;
    std::vector<hh::Ref<EmojiElement>> happyEmojis;

    static void Describe(hh::TypeBuilder<EmojiControl>& type);

    // Collects the elements and sorts them by mood.
    void Awake() override;
    // Follows the target's position, keeping its own rotation.
    void Update() override;

    // Cuts off every running effect and plays a random one of the mood; a mood without effects
    // plays nothing.
    void PlayEmoji(EmojiType emojiType);
    // The moods as plain calls, for events wired in content.
    void PlayAngry() { PlayEmoji(EmojiType::Angry); }
    void PlayScared() { PlayEmoji(EmojiType::Scared); }
    void PlayHappy() { PlayEmoji(EmojiType::Happy); }
    void PlayDied() { PlayEmoji(EmojiType::Died); }

private:
    std::vector<hh::Ref<EmojiElement>>* ListFor(EmojiType emojiType);
};
