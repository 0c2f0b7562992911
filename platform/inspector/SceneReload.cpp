#include "platform/inspector/SceneReload.h"

#include "platform/content/JsonScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hh {

namespace {

const JsonScene* FileOf(Engine& engine, int buildIndex) {
    const auto& scenes = engine.BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return nullptr;
    return dynamic_cast<const JsonScene*>(scenes[buildIndex].get());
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
        report.reloaded = engine.LoadSceneNow(active.buildIndex);
        report.errors = capture.Errors();
    }
    report.line = report.reloaded ? fmt::format("Reloaded {} ({} error lines)", path, report.errors.size())
                                  : fmt::format("Reload of {} failed: the running scene stays", path);
    Debug::Write(report.reloaded && report.errors.empty() ? LogLevel::Info : LogLevel::Warning, report.line);
    return report;
}

}  // namespace hh
