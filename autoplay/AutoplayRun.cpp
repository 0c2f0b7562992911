/*
 * Keeps one record of the current round and feeds it from two sides: a scene load resets it and
 * looks up the scene's objects again, and while a round runs each frame adds time and reads their
 * state. A round is recorded through Finish, reached when the game reports its end or when a scene
 * load finds a started heist round still open. Giving up only presses the back key, so the scene
 * load that follows does the closing. Round times are simulated seconds, while the progress rate
 * is taken over real time.
 */
#include "autoplay/AutoplayRun.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "autoplay/AutoplayBot.h"
#include "autoplay/ScreenTouch.h"
#include "enemy/EnemyTaker.h"
#include "framework/GameEvents.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "grid/GridGoal.h"
#include "heist/ItemData.h"
#include "heist/ItemStateEnum.h"
#include "heist/ItemTarget.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"

using namespace hh;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

AutoplayRun& AutoplayRun::Start(Engine& engine) {
    GameObject* object = GameObject::Create("AutoplayRun");
    engine.DontDestroyOnLoad(*object);
    AutoplayRun& run = *object->AddComponent<AutoplayRun>();
    // The engine keeps this handler for later loads, so it holds a Ref and does nothing once the
    // run is gone.
    engine.SceneLoaded() += [self = Ref<AutoplayRun>(run)](Scene&) {
        if (self) self.Get()->SceneLoaded();
    };
    // Started in a scene already loaded: its round is followed too.
    run.SceneLoaded();
    return run;
}

// Closes the old round before anything is cleared, since Finish still reads its record. A heist
// round that never started, or a grid house left unfinished, is dropped without a record.
void AutoplayRun::SceneLoaded() {
    // A heist round left for another scene before it ended was given up.
    if (roundOpen && !round.gridHouse && round.seconds > 0) {
        round.givenUp = true;
        Finish();
    }
    roundOpen = false;
    backIn = 0;
    items.clear();
    targets.clear();
    heldByHomeowner.clear();
    auto managers = FindObjectsOfType<GameplayManager>();
    auto levelManagers = FindObjectsOfType<LevelManager>();
    auto goals = FindObjectsOfType<GridGoal>();
    game = managers.empty() ? nullptr : managers.front();
    gridGoal = goals.empty() ? nullptr : goals.front();
    // The fresh record has level 0 and keeps it in a scene without a round, which ShowProgress
    // relies on.
    round = {};
    if (gridGoal) {
        // The grid house's round runs from its first frame.
        round.gridHouse = true;
        roundOpen = true;
        return;
    }
    if (!game || levelManagers.empty()) return;
    round.level = levelManagers.front()->level;
    levels = static_cast<int>(levelManagers.front()->levels.size());
    for (ItemData* item : FindObjectsOfType<ItemData>()) items.emplace_back(*item);
    for (ItemTarget* target : FindObjectsOfType<ItemTarget>()) targets.emplace_back(*target);
    round.targets = static_cast<int>(targets.size());
    // Runs parallel to the items: CountTakes uses one index for both, so the sizes must match.
    heldByHomeowner.assign(items.size(), false);
    // The round's own word on how it ended, raised as it ends.
    for (GameEvents* events : FindObjectsOfType<GameEvents>()) {
        // Finish stores a copy of the round, so the win must be raised before Follow sees the game
        // over; a later one would not reach that copy.
        events->OnPlayerWon += [self = Ref<AutoplayRun>(*this)] {
            if (self) self.Get()->round.won = true;
        };
    }
    roundOpen = true;
}

void AutoplayRun::Update() {
    simulated += Time::deltaTime;
    ++frames;
    if (progress) ShowProgress();
    // Runs down only once Finish has set it; the step below zero quits and also disarms it, so the
    // call is made once.
    if (quitIn >= 0 && (quitIn -= Time::deltaTime) < 0) Application::Quit();
    if (roundOpen && gridGoal) FollowGridHouse();
    if (roundOpen && game) Follow();
}

void AutoplayRun::FollowGridHouse() {
    round.seconds += Time::deltaTime;
    if (!gridGoal->finished) return;
    round.won = true;
    round.placed = gridGoal->FilledMarks();
    Finish();
}

bool AutoplayRun::GridHouseNext() const {
    if (!gridHouseInLoop || rounds.empty()) return false;
    const Round& last = rounds.back();
    // The last level's number equals the number of levels.
    return !last.gridHouse && (last.won || last.givenUp) && last.level == levels;
}

int AutoplayRun::LevelAfterGivingUp() const {
    if (rounds.empty() || !rounds.back().givenUp || GridHouseNext()) return 0;
    return LevelManager::LevelAfter(rounds.back().level, levels);
}

void AutoplayRun::Follow() {
    if (!game->gameStarted) return;
    round.seconds += Time::deltaTime;
    CountTakes();
    // Recounted before the end check below, so a delivery that ends the round is in the stored
    // count.
    round.delivered =
        static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                       [](const Ref<ItemTarget>& target) { return target && target->done; }));
    if (game->gameIsOver) return Finish();
    // With giveUpAfter at 2 and 5 targets the limit is 2 * (90 + 150) = 480 s.
    bool overTime = giveUpAfter > 0 && round.seconds > giveUpAfter * PlayTime(round.targets);
    // The wait starts at 0, so the first frame over time gives up at once, and it runs down only
    // while over time.
    if (overTime && (backIn -= Time::deltaTime) <= 0) GiveUp();
}

void AutoplayRun::GiveUp() {
    // Again a second later if the scene has not gone by then.
    backIn = 1;
    // The thumb leaves the joystick before back is pressed; the bot touches nothing more.
    for (AutoplayBot* bot : FindObjectsOfType<AutoplayBot>()) bot->SetEnabled(false);
    ScriptedInput& script = ScreenTouch::Script();
    script.Queue({.type = InputEvent::Type::ReleaseAll});
    script.Key(KeyCode::Escape, 0, 0.05f);
}

void AutoplayRun::CountTakes() {
    for (size_t i = 0; i < items.size(); ++i) {
        ItemData* item = items[i].Get();
        bool held =
            item && item->state == ItemStateEnum::Hold && dynamic_cast<EnemyTaker*>(item->taker.Get());
        // Only the change from not held to held counts: an item held for 100 frames is one take,
        // and one dropped and taken again is two.
        if (held && !heldByHomeowner[i]) ++round.takenBack;
        heldByHomeowner[i] = held;
    }
}

void AutoplayRun::Finish() {
    // Closed first, so that later frames and the next scene load do not record the same round
    // again.
    roundOpen = false;
    rounds.push_back(round);
    PrintRound();
    bool lastLevelDone = (round.won || round.givenUp) && round.level == levels;
    // A lost last level does not end the loop. With the grid house in the loop, the last level's
    // win does not either; only the finished grid house does.
    bool loopEnd = gridHouseInLoop ? round.gridHouse : lastLevelDone;
    if (loopEnd) {
        ++loopsDone;
        // Read at the same moment of every loop: a heap that grows from loop to loop is a leak.
        Debug::Log("{}: loop {} done, heap {} KB in use", prefix, loopsDone, HeapCount::InUseBytes() / 1024);
    }
    // The win panel shows before the game stops.
    if (loops > 0 && loopsDone >= loops) quitIn = winPanelWait;
}

void AutoplayRun::PrintRound() const {
    // Erases the progress line on a terminal, so that the round's line does not run into its
    // remains.
    if (progress && isatty(fileno(stdout))) std::fputs("\r\x1b[K", stdout);
    if (round.gridHouse) {
        Debug::Log("{}: grid house won in {:.1f} s, placed {}", prefix, round.seconds, round.placed);
    } else if (round.givenUp) {
        Debug::Log("{}: level {} given up after {:.1f} s, delivered {} of {}", prefix, round.level,
                   round.seconds, round.delivered, round.targets);
    } else {
        Debug::Log("{}: level {} {} in {:.1f} s, delivered {}, taken back {}", prefix, round.level,
                   round.won ? "won" : "lost", round.seconds, round.delivered, round.takenBack);
    }
}

void AutoplayRun::ShowProgress() {
    double sinceLast = Since(lastProgress);
    if (sinceLast < 2) return;
    // Level 0 is a scene with no round: the home screen or a house being built.
    std::string where = round.gridHouse    ? "grid house"
                        : round.level == 0 ? "between levels"
                                           : fmt::format("level {} of {}", round.level, levels);
    // The rate is over real seconds: 2400 frames in 2 s show as 1200 frames/s, however much game
    // time they covered.
    std::string line = fmt::format("{}: {}, {:.0f} frames/s", prefix, where,
                                   static_cast<double>(frames - framesAtProgress) / sinceLast);
    lastProgress = Clock::now();
    framesAtProgress = frames;
    if (isatty(fileno(stdout))) {
        // The closing return puts the cursor back at the line's start for the next output to
        // overwrite; with no newline, the text needs the flush to show at once.
        std::fputs(fmt::format("\r\x1b[K{}\r", line).c_str(), stdout);
        std::fflush(stdout);
    } else {
        Debug::Log("{}", line);
    }
}

std::string AutoplayRun::Summary() const {
    auto won = std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.won; });
    auto givenUp = std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.givenUp; });
    // Lost is the remainder: 5 rounds with 4 won and 1 given up leave 0. Grid house rounds are in
    // the total too.
    return fmt::format("{}: {} levels, {} won, {} lost, {} given up, {:.1f} s simulated in {:.1f} s", prefix,
                       rounds.size(), won, static_cast<long>(rounds.size()) - won - givenUp, givenUp,
                       simulated, Since(started));
}
