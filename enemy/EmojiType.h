/*
 * Gives each mood a fixed number and a matching text name.
 */
#pragma once

#include <utility>

#include "platform/core/EnumNames.h"

// The mood of an emoji reaction.
enum class EmojiType : int {
    Angry = 0,
    Scared = 1,
    Happy = 2,
    Died = 3,
};

template <>
struct hh::EnumNames<EmojiType> {
    // A new mood needs a pair here and a case in EmojiControl::ListFor.
    static constexpr std::pair<const char*, EmojiType> values[] = {
        {"Angry", EmojiType::Angry},
        {"Scared", EmojiType::Scared},
        {"Happy", EmojiType::Happy},
        {"Died", EmojiType::Died},
    };
};
