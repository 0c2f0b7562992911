#include "platform/content/JsonScene.h"

#include <filesystem>

#include "platform/content/Content.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/SceneLoader.h"

namespace hh {

JsonScene::JsonScene(std::string contentPath) : contentPath(std::move(contentPath)) {}

std::string JsonScene::Name() const {
    return std::filesystem::path(contentPath).stem().string();
}

bool JsonScene::Prepare() {
    document.reset();
    std::string text, why;
    std::optional<nlohmann::json> read;
    if (Content::ReadText(contentPath, text, why)) read = Content::ParseJson(text, why);
    if (read && (!read->is_object() || !read->contains("objects") || !(*read)["objects"].is_array())) {
        why = "expected an object with an \"objects\" list";
        read.reset();
    }
    if (!read) {
        Content::ReportError(contentPath, "", why);
        return false;
    }
    document = std::move(read);
    return true;
}

void JsonScene::Populate() {
    if (!document) return;
    SceneLoader loader(contentPath);
    loader.BuildScene(*document);
    loader.ResolveReferences();
    document.reset();
}

std::vector<std::shared_ptr<SceneSource>> MakeBuildList(const ProjectSettings& settings) {
    std::vector<std::shared_ptr<SceneSource>> scenes;
    for (const std::string& path : settings.buildList) scenes.push_back(std::make_shared<JsonScene>(path));
    return scenes;
}

}  // namespace hh
