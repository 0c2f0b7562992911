#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"

namespace hh {

struct ProjectSettings;

// A scene stored as content (content/scenes/*.json), as the build list holds it. Prepare reads
// and checks the file so that a scene that cannot load at all leaves the current one in place.
class JsonScene : public SceneSource {
public:
    explicit JsonScene(std::string contentPath);

    // The file's name without folder and extension ("scenes/Game.json" is "Game").
    std::string Name() const override;
    bool Prepare() override;
    void Populate() override;

    const std::string& ContentPath() const { return contentPath; }

    // Parses and checks a scene file's text; nullopt after one error line naming the file.
    static std::optional<nlohmann::json> Check(const std::string& contentPath, const std::string& text);
    // Builds a checked document into the active scene and resolves its references.
    static void Build(const std::string& contentPath, const nlohmann::json& document);

private:
    std::string contentPath;
    std::optional<nlohmann::json> document;
};

// The settings' build list as scenes, in build order.
std::vector<std::shared_ptr<SceneSource>> MakeBuildList(const ProjectSettings& settings);

}  // namespace hh
