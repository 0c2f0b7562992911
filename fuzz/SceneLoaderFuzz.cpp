// Feeds arbitrary bytes to the scene loader as the text of a scene file, then runs one frame of
// whatever it built. Every game type is registered and the shipped content folder is the content
// root, so fuzzed scenes may name real components, prefabs and models.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/EngineTypes.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class TextScene : public hh::SceneSource {
public:
    explicit TextScene(std::string text) : text(std::move(text)) {}
    std::string Name() const override { return "Fuzz"; }
    bool Prepare() override {
        document = hh::JsonScene::Check("scenes/Fuzz.json", text);
        return document.has_value();
    }
    void Populate() override { hh::JsonScene::Build("scenes/Fuzz.json", *document); }

private:
    std::string text;
    std::optional<nlohmann::json> document;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hh::Debug::SetConsoleEnabled(false);
    // Preferences stay in memory; the events file goes to a scratch folder.
    hh::Application::persistentDataPath =
        (std::filesystem::temp_directory_path() / "homeheist-fuzz").string();
    std::filesystem::create_directories(hh::Application::persistentDataPath);
    RegisterGameTypes();
    hh::ProjectSettings::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hh::Engine engine;
    hh::AddEngineSystems(engine);
    hh::ProjectSettings::Current().Apply();
    engine.SetBuildList(
        {std::make_shared<TextScene>(std::string(reinterpret_cast<const char*>(data), size))});
    if (engine.LoadSceneNow(0)) engine.Tick(1.0f / 60.0f);
    return 0;
}
