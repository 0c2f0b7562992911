#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/Asset.h"

namespace hh {

// Loads content assets by content path and shares them: a path is read once per kind and then
// served from the cache. Each asset kind has a loader; models and prefabs come with the store,
// other folders add theirs (materials, clips, animators) with AddLoader.
class AssetStore {
public:
    // Reads the asset at `contentPath`; null with the reason in `why` (the loader's own errors
    // are logged by the loader).
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& contentPath, std::string& why)>;

    static AssetStore& Global();

    template <class A>
    void AddLoader(Loader loader) {
        loaders[typeid(A)] = std::move(loader);
    }

    // The cached or freshly loaded asset, or null with the reason in `why`.
    std::shared_ptr<const Asset> Load(std::type_index type, const std::string& contentPath, std::string& why);
    // The asset, or null after one log line naming the path and why it is missing.
    template <class A>
    std::shared_ptr<const A> Load(const std::string& contentPath) {
        std::string why;
        auto asset = std::dynamic_pointer_cast<const A>(Load(typeid(A), contentPath, why));
        if (!asset) ReportMissing(contentPath, why);
        return asset;
    }

    // Forgets every cached asset (a changed content folder, tests).
    void Clear() { cache.clear(); }
    // Forgets the cached assets of one kind: their next load reads the files again.
    void Forget(std::type_index type) {
        std::erase_if(cache, [type](const auto& entry) { return entry.first.first == type; });
    }

private:
    AssetStore();
    static void ReportMissing(const std::string& contentPath, const std::string& why);

    std::map<std::type_index, Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache;
};

}  // namespace hh
