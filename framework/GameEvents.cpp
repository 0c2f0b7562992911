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
    // The won level is durable before anything reports or announces it: a kill after the report
    // must not lose the level. Reports and listeners still see the order they always did.
    SaveData::Instance().SetLevel(levels.level);
    tracker.TrackCompleteStage(levels.level);
    if (levels.level >= static_cast<int>(levels.levels.size())) tracker.IncreaseLoop();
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
