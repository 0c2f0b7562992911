#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hh {

// A set of physics layers, one bit per layer number (0-31). The layer names are project settings:
// the project loader sets them with SetLayerName; the engine's defaults fill the first slots.
struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr uint32_t Everything = 0xffffffffu;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}    // NOLINT(google-explicit-constructor)
    constexpr operator uint32_t() const { return value; }  // NOLINT(google-explicit-constructor)

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && (value >> layer) & 1u;
    }

    // The layer number of a name, or -1 when the project defines no such layer.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, or "" when it has none.
    static std::string LayerToName(int layer);
    // The union of the named layers' bits; undefined names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Project settings: names a layer ("" clears it); out-of-range numbers are reported and ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to the engine's defaults: Default, TransparentFX, Ignore Raycast, Water, UI.
    static void ResetLayerNames();
    static std::array<std::string, LayerCount> DefaultNames();
};

}  // namespace hh
