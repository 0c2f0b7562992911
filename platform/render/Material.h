#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace hh {

// A shared surface description: colour with alpha ("_Color"), emission ("_ShnColor"), and how it
// is drawn. Renderers hold it by shared pointer; changing it changes every renderer using it.
// Unlike other assets a material stays changeable after loading (colours are tweened).
class Material : public Asset {
public:
    static constexpr std::string_view colorProperty = "_Color";
    static constexpr std::string_view emissionProperty = "_ShnColor";

    std::string name;
    Color color = Color::White();
    Color emission = Color::Black();
    // Drawn after the opaque pass, blended and sorted back to front.
    bool transparent = false;
    // Takes no light or shadow (cones, markers, effects).
    bool unlit = false;
    // Both sides of each triangle are drawn (flat shapes seen from below).
    bool doubleSided = false;

    static std::shared_ptr<Material> Create(const Color& color, std::string name = "Material");

    // "_Color" and "_ShnColor" are the material's own colours; other names are kept for shaders.
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Makes this material the one immediate drawing (GL) uses from now on.
    void SetPass(int pass);

private:
    std::unordered_map<std::string, Color> extraColors;
};

}  // namespace hh
