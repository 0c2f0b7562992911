#include "framework/GameEvents.h"

#include "analytics/AnalyticsTracker.h"
#include "framework/LevelManager.h"
#include "framework/SaveData.h"

void GameEvents::Describe(hh::TypeBuilder<GameEvents>& type) {
    type.Method("StartRound", &GameEvents::StartRound)
        .Method("Initialize", &GameEvents::Initialize)
        .Method("End", &GameEvents::End)
        .Method("lose", &GameEvents::lose);
}

void GameEvents::EndRound(bool win) {
    if (_roundIsOver) return;
    _roundIsOver = true;
    AnalyticsTracker& tracker = *AnalyticsTracker::Instance;
    if (win) {
        LevelManager& levels = LevelManager::Instance();
        tracker.TrackCompleteStage(levels.level);
        if (levels.level >= int(levels.levels.size())) tracker.IncreaseLoop();
        OnPlayerWon.Invoke();
        SaveData::Instance().SetLevel(levels.level);
    } else {
        tracker.TrackFailStage(SaveData::Instance().GetLevel() + 1);
        OnPlayerLost.Invoke();
    }
}
