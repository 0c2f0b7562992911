#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace hh {

// Per-renderer overrides of material colours ("_ShnColor" tints one object without copying its
// material). A renderer keeps a copy of the block it is given.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const Color& value);
    bool HasColor(std::string_view property) const;
    // The colour set under `property`, or `fallback`.
    Color GetColor(std::string_view property, const Color& fallback = Color::Black()) const;
    bool IsEmpty() const { return colors.empty(); }
    void Clear() { colors.clear(); }

private:
    std::unordered_map<std::string, Color> colors;
};

}  // namespace hh
