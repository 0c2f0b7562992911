/*
 * Defines the grid-mode phases and the table that pairs each with its text name.
 */
#pragma once

#include <utility>

#include "platform/core/EnumNames.h"

// What the grid-mode character has in its hands.
enum class PlayerPhase : int { None = 0, EmptyHands = 1, Holding = 2 };

// A phase added to the enum needs its own row here, or it has no name.
template <>
struct hh::EnumNames<PlayerPhase> {
    static constexpr std::pair<const char*, PlayerPhase> values[] = {{"None", PlayerPhase::None},
                                                                     {"EmptyHands", PlayerPhase::EmptyHands},
                                                                     {"Holding", PlayerPhase::Holding}};
};
