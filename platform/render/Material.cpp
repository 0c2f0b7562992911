/*
 * Creates materials and reads or writes their colours by property name. The two built-in names go
 * straight to the `color` and `emission` fields, so named and direct access see the same value;
 * other names live in a map.
 */
#include "platform/render/Material.h"

#include "platform/render/GL.h"

namespace hh {

std::shared_ptr<Material> Material::Create(const Color& color, std::string name) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->name = std::move(name);
    return material;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == colorProperty) {
        color = value;
    } else if (property == emissionProperty) {
        emission = value;
    } else {
        extraColors[std::string(property)] = value;
    }
}

// An unset name reads as black, the same as one set to black; HasProperty tells them apart.
Color Material::GetColor(std::string_view property) const {
    if (property == colorProperty) return color;
    if (property == emissionProperty) return emission;
    auto found = extraColors.find(std::string(property));
    return found != extraColors.end() ? found->second : Color::Black();
}

bool Material::HasProperty(std::string_view property) const {
    return property == colorProperty || property == emissionProperty ||
           extraColors.contains(std::string(property));
}

void Material::SetPass(int /*pass*/) {
    // One pass per material: the pass index is accepted for callers written against multi-pass shaders.
    GL::SetMaterial(this);
}

}  // namespace hh
