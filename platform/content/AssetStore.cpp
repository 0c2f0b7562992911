/*
 * Loads assets through the loader of their type and shares them under the pair of type and path,
 * so one path asked for as two kinds is loaded twice. Failures are not cached: a later call runs
 * the loader again.
 */
#include "platform/content/AssetStore.h"

#include "platform/content/Prefab.h"
#include "platform/core/Log.h"

namespace hh {

AssetStore& AssetStore::Global() {
    static AssetStore store;
    return store;
}

AssetStore::AssetStore() {
    AddLoader<Prefab>(LoadPrefab);
}

std::shared_ptr<const Asset> AssetStore::Load(std::type_index type, const std::string& contentPath,
                                              std::string& why) {
    auto key = std::make_pair(type, contentPath);
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    auto loader = loaders.find(type);
    if (loader == loaders.end()) {
        why = "no loader for this kind of asset";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loader->second(contentPath, why);
    if (!asset) return nullptr;
    // Set while the asset is still mutable, as the cache holds it as const.
    asset->path = contentPath;
    cache.emplace(key, asset);
    return asset;
}

void AssetStore::ReportMissing(const std::string& contentPath, const std::string& why) {
    Debug::LogError("Missing asset '{}': {}", contentPath, why);
}

}  // namespace hh
