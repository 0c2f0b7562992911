/*
 * Forwards the start and end of a round to the GameEvents of the flow service, and adds its own
 * flags and the OnStartGame event.
 */
#include "framework/GameplayManager.h"

#include "framework/BrovintelLogs.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void GameplayManager::Start() {
    hh::Application::targetFrameRate = 60;
    // The scale is global, so a value set in an earlier scene would otherwise carry over.
    hh::Time::timeScale = 1;
}

void GameplayManager::StartGame() {
    gameStarted = true;
    if (GameFlowService::Instance) {
        GameFlowService::Instance->gameEvents->StartRound();
    } else {
        TarvuUtility::BrovintelLogs::GameFlowMissing();
    }
    OnStartGame.Invoke();
    hh::Debug::Log("Game Started!");
}

void GameplayManager::EndGame(bool win) {
    if (gameIsOver) return;
    hh::Debug::Log("End Game [win:{0}]", win ? "True" : "False");
    // Set before EndRound raises its events, so a listener that calls EndGame again returns at
    // once.
    gameIsOver = true;
    GameFlowService::Instance->gameEvents->EndRound(win);
}

void GameplayManager::Describe(hh::TypeBuilder<GameplayManager>& type) {
    type.Field("gameStarted", &GameplayManager::gameStarted)
        .Field("gameIsOver", &GameplayManager::gameIsOver)
        .Method("StartGame", &GameplayManager::StartGame);
}
