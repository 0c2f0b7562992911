/*
 * Builds the list of furniture footprints from the item prefabs. Shipped goes through the type
 * names, and Read takes the box collider's size and centre from each prefab's overrides. A type
 * without a loadable prefab or a usable box is skipped, so the list can be shorter than the enum.
 */
#include "housegen/FurnitureCatalog.h"

#include "heist/ItemTypeEnum.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* boxKey = "#body/BoxCollider";

std::optional<FurnitureCatalog::Piece> Read(const std::string& type) {
    std::string path = "prefabs/items/" + type + ".json";
    auto prefab = hh::AssetStore::Global().Load<hh::Prefab>(path);
    if (!prefab) return std::nullopt;
    const nlohmann::json* box = nullptr;
    if (auto overrides = prefab->root.find("overrides");
        overrides != prefab->root.end() && overrides->is_object())
        if (auto found = overrides->find(boxKey); found != overrides->end()) box = &*found;
    auto triple = [box](const char* key) {
        // Only x and z must be numbers; the height at index 1 is not read.
        return box && box->is_object() && box->contains(key) && (*box)[key].is_array() &&
               (*box)[key].size() == 3 && (*box)[key][0].is_number() && (*box)[key][2].is_number();
    };
    if (!triple("size") || !triple("center")) {
        hh::Debug::LogError(
            "{}: overrides.{}: expected a size and a center of three numbers; the type is left out "
            "of generated houses",
            path, boxKey);
        return std::nullopt;
    }
    const nlohmann::json& size = (*box)["size"];
    const nlohmann::json& centre = (*box)["center"];
    return FurnitureCatalog::Piece{type, size[0].get<double>(), size[2].get<double>(),
                                   centre[0].get<double>(), centre[2].get<double>()};
}

}  // namespace

const FurnitureCatalog& FurnitureCatalog::Shipped() {
    // Read on the first call only; later calls return the same object, so references to its pieces
    // stay valid.
    static const FurnitureCatalog catalog = [] {
        FurnitureCatalog read;
        for (const auto& [name, value] : hh::EnumNames<ItemTypeEnum>::values) {
            if (auto piece = Read(name)) read.pieces.push_back(*piece);
        }
        return read;
    }();
    return catalog;
}
