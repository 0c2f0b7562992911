#pragma once

#include <fmt/format.h>

#include <string_view>

#include "platform/core/Log.h"

namespace TarvuUtility {

// Coloured developer log lines.
class BrovintelLogs {
public:
    // "<color=" color ">" identifier " : </color> " obj, as one debug line.
    template <class Identifier, class Value>
    static void ShowColorLog(const Identifier& identifier, const Value& obj, std::string_view color) {
        hh::Debug::Log(std::string_view(fmt::format("<color={}>{} : </color> {}", color, identifier, obj)));
    }

    static void GameFlowMissing();
    static void FxMissing();
};

}  // namespace TarvuUtility
