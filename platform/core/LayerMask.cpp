/*
 * Keeps one program-wide table of 32 layer names, which lookups scan and renames change in place.
 * Masks hold only bits, so one built before a rename keeps its old layer numbers.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace hh {

std::array<std::string, LayerMask::LayerCount> LayerMask::DefaultNames() {
    std::array<std::string, LayerMask::LayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

namespace {

// Built on the first call, so code running during static initialisation can already use it.
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = LayerMask::DefaultNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings; without this check an empty name would match slot 3 of the
    // defaults.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (names[layer] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Skipping -1 also avoids an undefined shift. "Default" and "UI" give 1 | 32 = 33.
        if (layer >= 0) bits |= 1u << layer;
    }
    return bits;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Debug::LogError("Layer {} is out of range 0-31; name '{}' ignored", layer, name);
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    Names() = DefaultNames();
}

}  // namespace hh
