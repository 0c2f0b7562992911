#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"

namespace hh {

// A template hierarchy stored as content (content/prefabs): one object in the scene format.
// Instantiate builds a fresh copy each time.
struct Prefab : Asset {
    nlohmann::json root;
};

// The asset store's loader for prefabs.
std::shared_ptr<Asset> LoadPrefab(const std::string& contentPath, std::string& why);

}  // namespace hh
