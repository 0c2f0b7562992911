/*
 * Reloads the active scene in two stages, so that a bad file is found before the running scene is
 * touched. The scene's JSON is read and checked, the cached prefabs, models and materials are
 * dropped, and the prefabs it places are loaded anew by walking the JSON. Only when that succeeds
 * is the engine asked to load the scene. Errors logged on the way are captured into the report,
 * next to a one-line summary.
 */
#include "platform/inspector/SceneReload.h"

#include <set>

#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace hh {

namespace {

// Null for an index outside the build list and for a scene that is not a JsonScene; Run reports
// both as having no content file.
const JsonScene* FileOf(Engine& engine, int buildIndex) {
    const auto& scenes = engine.BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return nullptr;
    return dynamic_cast<const JsonScene*>(scenes[buildIndex].get());
}

// Reads anew every prefab that `value` places, and those they place; false after the error line
// of the first that cannot be read.
bool ReadPrefabs(const nlohmann::json& value, std::set<std::string>& seen) {
    if (value.is_array()) {
        for (const auto& item : value) {
            if (!ReadPrefabs(item, seen)) return false;
        }
        return true;
    }
    if (!value.is_object()) return true;
    if (auto prefab = value.find("prefab"); prefab != value.end() && prefab->is_string()) {
        std::string path = prefab->get<std::string>();
        // Each path is followed once, which saves repeated loads and ends the recursion when
        // prefabs place each other: if one places a second that places the first again, the repeat
        // is skipped.
        if (seen.insert(path).second) {
            std::string why;
            auto asset =
                std::dynamic_pointer_cast<const Prefab>(AssetStore::Global().Load(typeid(Prefab), path, why));
            if (!asset) {
                Content::ReportError(path, "", why);
                return false;
            }
            if (!ReadPrefabs(asset->root, seen)) return false;
        }
    }
    // Placements can sit at any depth, so the values inside this object are searched too.
    for (const auto& [key, item] : value.items()) {
        if (!ReadPrefabs(item, seen)) return false;
    }
    return true;
}

// The scene's file and the prefabs it places, read and checked anew.
bool ReadFiles(const std::string& path) {
    std::string text, why;
    if (!Content::ReadText(path, text, why)) {
        Content::ReportError(path, "", why);
        return false;
    }
    auto document = JsonScene::Check(path, text);
    if (!document) return false;
    // Levels, furniture and their looks live in their own files, read once per run otherwise.
    for (std::type_index kind : {std::type_index(typeid(Prefab)), std::type_index(typeid(Model)),
                                 std::type_index(typeid(Material))}) {
        // Dropped only after the scene file passed its check, so a broken file leaves the cached
        // assets as they were.
        AssetStore::Global().Forget(kind);
    }
    std::set<std::string> seen;
    return ReadPrefabs(*document, seen);
}

}  // namespace

SceneReload::Report SceneReload::Run(Engine& engine) {
    Report report;
    Scene& active = engine.ActiveScene();
    const JsonScene* file = FileOf(engine, active.buildIndex);
    if (!file) {
        report.line = fmt::format("Reload: scene '{}' has no content file; nothing reloaded", active.name);
        Debug::LogWarning(report.line);
        return report;
    }
    std::string path = file->ContentPath();
    {
        LogCapture capture;
        report.reloaded = ReadFiles(path) && engine.LoadSceneNow(active.buildIndex);
        report.errors = capture.Errors();
    }
    report.line = report.reloaded ? fmt::format("Reloaded {} ({} error lines)", path, report.errors.size())
                                  : fmt::format("Reload of {} failed: the running scene stays", path);
    // A scene that loaded with error lines counts as reloaded but is still logged as a warning.
    Debug::Write(report.reloaded && report.errors.empty() ? LogLevel::Info : LogLevel::Warning, report.line);
    return report;
}

}  // namespace hh
