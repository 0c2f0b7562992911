/*
 * Keeps colour overrides by property name: setting a name again replaces its colour, and reading
 * an absent one yields the caller's fallback without storing it.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace hh {

void MaterialPropertyBlock::SetColor(std::string_view property, const Color& value) {
    colors[std::string(property)] = value;
}

bool MaterialPropertyBlock::HasColor(std::string_view property) const {
    return colors.contains(std::string(property));
}

Color MaterialPropertyBlock::GetColor(std::string_view property, const Color& fallback) const {
    auto found = colors.find(std::string(property));
    return found != colors.end() ? found->second : fallback;
}

}  // namespace hh
