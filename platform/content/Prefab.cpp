/*
 * Reads a prefab file into a JSON tree, checking only that the top is an object. Errors inside it
 * surface when the prefab is built.
 */
#include "platform/content/Prefab.h"

#include "platform/content/Content.h"

namespace hh {

std::shared_ptr<Asset> LoadPrefab(const std::string& contentPath, std::string& why) {
    std::string text;
    if (!Content::ReadText(contentPath, text, why)) return nullptr;
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    if (!document->is_object()) {
        why = "expected an object at the top of the prefab";
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->root = std::move(*document);
    return prefab;
}

}  // namespace hh
