/*
 * Loads a scene file in two stages. Prepare reads, parses and checks the text and keeps the
 * document; Populate builds it into the active scene and drops it. Check and Build are static and
 * do the same work for text that comes from elsewhere.
 */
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

std::optional<nlohmann::json> JsonScene::Check(const std::string& contentPath, const std::string& text) {
    std::string why;
    auto document = Content::ParseJson(text, why);
    // A parse failure has already filled `why`, so this test handles only documents that parsed
    // but have the wrong shape.
    if (document &&
        (!document->is_object() || !document->contains("objects") || !(*document)["objects"].is_array())) {
        why = "expected an object with an \"objects\" list";
        document.reset();
    }
    if (!document) Content::ReportError(contentPath, "", why);
    return document;
}

void JsonScene::Build(const std::string& contentPath, const nlohmann::json& document) {
    SceneLoader loader(contentPath);
    loader.BuildScene(document);
    // Runs after all objects exist, so references may point forward in the file.
    loader.ResolveReferences();
}

bool JsonScene::Prepare() {
    std::string text, why;
    if (!Content::ReadText(contentPath, text, why)) {
        Content::ReportError(contentPath, "", why);
        return false;
    }
    document = Check(contentPath, text);
    return document.has_value();
}

void JsonScene::Populate() {
    // Without a successful Prepare nothing is built.
    if (!document) return;
    Build(contentPath, *document);
    // The document is used once; populating again needs another Prepare, which reads the file
    // afresh.
    document.reset();
}

std::vector<std::shared_ptr<SceneSource>> MakeBuildList(const ProjectSettings& settings) {
    std::vector<std::shared_ptr<SceneSource>> scenes;
    for (const std::string& path : settings.buildList) scenes.push_back(std::make_shared<JsonScene>(path));
    return scenes;
}

}  // namespace hh
