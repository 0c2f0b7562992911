#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hh {

// A set of physics layers, one bit per layer number. The layer names come from the project
// settings; until they are loaded only layer 0 ("Default") has a name.
struct LayerMask {
    static constexpr int Count = 32;

    uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < Count && (value >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;

    // Layer number of `name`, or -1 when the project has no such layer.
    static int NameToLayer(std::string_view name);
    // Name of layer `layer`, or "" when it has none.
    static std::string LayerToName(int layer);
    // The bits of the named layers; names the project does not define add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerNames(const std::array<std::string, Count>& names);
};

}  // namespace hh
