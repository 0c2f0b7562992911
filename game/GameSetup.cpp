#include "game/GameSetup.h"

#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "framework/PrefKeys.h"
#include "platform/content/Content.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr size_t gameSceneIndex = 2;

// The run the bot or a replay plays, for its summary at the end.
hh::Ref<AutoplayRun> run;

// The length of the "levels" list of the first LevelManager in `objects` or their children.
std::optional<int> LevelsIn(const nlohmann::json& objects) {
    if (!objects.is_array()) return std::nullopt;
    for (const auto& object : objects) {
        if (!object.is_object()) continue;
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.is_object() && component.value("type", "") == "LevelManager" &&
                component.contains("levels") && component["levels"].is_array())
                return static_cast<int>(component["levels"].size());
        }
        if (auto count = LevelsIn(object.value("children", nlohmann::json::array()))) return count;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> HeistLevelCount() {
    const auto& buildList = hh::ProjectSettings::Current().buildList;
    if (buildList.size() <= gameSceneIndex) return std::nullopt;
    std::string text, why;
    if (!hh::Content::ReadText(buildList[gameSceneIndex], text, why)) return std::nullopt;
    auto document = hh::Content::ParseJson(text, why);
    if (!document || !document->is_object()) return std::nullopt;
    auto count = LevelsIn(document->value("objects", nlohmann::json::array()));
    return count && *count > 0 ? count : std::nullopt;
}

bool ConfigureGame(hh::Engine& engine, const hh::HostOptions& options) {
    if (options.level > 0) {
        std::optional<int> count = HeistLevelCount();
        if (count && options.level > *count) {
            hh::Debug::LogError("--level {}: the game has levels 1 to {}; nothing was stored", options.level,
                                *count);
            return false;
        }
        hh::PlayerPrefs::SetInt(PrefKeys::LEVEL, options.level - 1);
    }
    const bool replaying = !options.replayPath.empty();
    if (!options.autoplay && !replaying) return true;
    AutoplayRun& started = AutoplayRun::Start(engine);
    started.prefix = replaying ? "replay" : "autoplay";
    started.loops = options.loops;
    if (!replaying && options.headless && options.loops == 0 && options.frames < 0) started.loops = 1;
    started.progress = options.headless;
    started.gridHouseInLoop = true;
    run = started;
    if (replaying) return true;
    AutoplayBot::AttachOnLoad(engine);
    GridBot::AttachOnLoad(engine);
    HomeBot::AttachOnLoad(engine);
    return true;
}

std::vector<std::string> ProgressKeys() {
    return {PrefKeys::LEVEL, PrefKeys::LOOPNUM};
}

void FinishGame(hh::Engine& /*engine*/) {
    if (run) hh::Debug::Log("{}", run->Summary());
}
