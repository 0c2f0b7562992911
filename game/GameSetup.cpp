/*
 * Turns the host's options into the game's starting state. ConfigureGame takes them in a fixed
 * order, house, proof, level, then autoplay or replay, and stops with false at the first house or
 * level it cannot honour. A followed run is kept in the file-level reference `run`, from which
 * FinishGame logs the summary. HeistLevelCount parses the scene's JSON, so the level check and the
 * house slot need no loaded scene. GenerateHouse stands apart: it plans and writes a house without
 * an engine.
 */
#include "game/GameSetup.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "framework/PrefKeys.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseSlot.h"
#include "housegen/HouseWriter.h"
#include "housegen/ProofReferee.h"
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
        // Depth first: an object's own components come before its children, and its whole subtree
        // before the next sibling. An empty list counts as found and returns 0, which ends the
        // search.
        if (auto count = LevelsIn(object.value("children", nlohmann::json::array()))) return count;
    }
    return std::nullopt;
}

// `--house FILE`: the file waits as the proven house of the level to play next.
bool PlayHouse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators leave the stream's state alone, so this catches a file that did not
    // open; an empty one goes on as empty text.
    if (!in) {
        hh::Debug::LogError("--house {}: the file cannot be read; nothing runs", path);
        return false;
    }
    // Without a level count the slot is chosen as for a game of one level.
    return HouseSlot::Keep(HouseSlot::Next(HeistLevelCount().value_or(1)), 0, 0, text);
}

}  // namespace

int GenerateHouse(const hh::HostOptions& options) {
    // Read without a check, so the caller must have a seed set.
    const unsigned long long seed = *options.generateSeed;
    HousePlan plan = HouseGenerator::Plan(seed, options.difficulty);
    std::string text = HouseWriter::Write(plan);
    // `outDir` is used here as the path of the output file itself.
    if (options.outDir.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream out(options.outDir, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered text out now, so a full disk fails here and not unnoticed in the
    // destructor.
    if (!(out << text).flush()) {
        hh::Debug::LogError("--generate: {} cannot be written", options.outDir);
        return 1;
    }
    hh::Debug::Log("House {} (difficulty {}): {} rooms, {} pieces, {} homeowners, written to {}", seed,
                   options.difficulty, plan.rooms.size(), plan.items.size(), plan.homeowners.size(),
                   options.outDir);
    return 0;
}

std::optional<int> HeistLevelCount() {
    const auto& buildList = hh::ProjectSettings::Current().buildList;
    if (buildList.size() <= gameSceneIndex) return std::nullopt;
    std::string text, why;
    if (!hh::Content::ReadText(buildList[gameSceneIndex], text, why)) return std::nullopt;
    auto document = hh::Content::ParseJson(text, why);
    if (!document || !document->is_object()) return std::nullopt;
    auto count = LevelsIn(document->value("objects", nlohmann::json::array()));
    // A zero becomes nothing, so a caller that gets a count can rely on at least one level.
    return count && *count > 0 ? count : std::nullopt;
}

bool ConfigureGame(hh::Engine& engine, const hh::HostOptions& options) {
    if (!options.housePath.empty() && !PlayHouse(options.housePath)) return false;
    if (options.proveSeconds > 0) ProofReferee::Start(engine, options.proveSeconds);
    if (options.level > 0) {
        std::optional<int> count = HeistLevelCount();
        // With no count the level is stored unchecked. With 5 levels, 5 is stored as 4 and 6 is
        // refused.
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
    // Applies only to a headless bot with neither a loop nor a frame limit; a replay or a windowed
    // run keeps the loops it was given.
    if (!replaying && options.headless && options.loops == 0 && options.frames < 0) started.loops = 1;
    started.progress = options.headless;
    started.gridHouseInLoop = true;
    run = started;
    // A replay is followed for its summary but gets no bots, nor their limit on a round.
    if (replaying) return true;
    // Twice what a proof allows: a round the bot has not won by then it will not win.
    started.giveUpAfter = 2;
    AutoplayBot::AttachOnLoad(engine);
    GridBot::AttachOnLoad(engine);
    HomeBot::AttachOnLoad(engine);
    return true;
}

std::vector<std::string> ProgressKeys() {
    return {PrefKeys::LEVEL,         PrefKeys::LOOPNUM,     PrefKeys::HINTS_LEARNT,
            HouseSlot::HOUSE_SLOT,   HouseSlot::HOUSE_SEED, HouseSlot::HOUSE_DIFFICULTY,
            HouseSlot::HOUSE_REQUEST};
}

std::vector<std::string> ProgressFiles() {
    return {HouseSlot::HOUSE_FILE};
}

void FinishGame(hh::Engine& /*engine*/) {
    // Empty after an ordinary game, which ends without a summary.
    if (run) hh::Debug::Log("{}", run->Summary());
}
