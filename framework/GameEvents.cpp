#include "framework/GameEvents.h"

#include "framework/LevelManager.h"
#include "framework/SaveData.h"
#include "framework/StageTracker.h"

void GameEvents::StartRound() {
    OnGameStarted.Invoke();
}

void GameEvents::Initialize() {
    StartRound();
}

void GameEvents::EndRound(bool win) {
    if (_roundIsOver) return;
    _roundIsOver = true;
    StageTracker& tracker = StageTracker::Instance.Require();
    LevelManager& levels = LevelManager::Instance();
    if (!win) {
        tracker.TrackFailStage(SaveData::Instance().GetLevel() + 1);
        OnPlayerLost.Invoke();
        onLost.Invoke();
        return;
    }
    // The won level, and after the last level the raised loop count with it, are durable before
    // anything reports or announces them: a kill at any moment loses no level and repeats no
    // report. Reports and listeners still see the order they always did.
    SaveData& save = SaveData::Instance();
    const bool loopDone = levels.level >= static_cast<int>(levels.levels.size());
    if (loopDone) {
        save.SaveLevelAndLoopNum(levels.level, save.GetLoopNum() + 1);
    } else {
        save.SetLevel(levels.level);
    }
    tracker.TrackCompleteStage(levels.level);
    if (loopDone) tracker.IncreaseLoop();
    OnPlayerWon.Invoke();
    onWon.Invoke();
}

void GameEvents::End() {
    EndRound(true);
}

void GameEvents::lose() {
    EndRound(false);
}

void GameEvents::Describe(hh::TypeBuilder<GameEvents>& type) {
    type.Field("onWon", &GameEvents::onWon)
        .Field("onLost", &GameEvents::onLost)
        .Method("StartRound", &GameEvents::StartRound)
        .Method("Initialize", &GameEvents::Initialize)
        .Method("End", &GameEvents::End)
        .Method("lose", &GameEvents::lose);
}
