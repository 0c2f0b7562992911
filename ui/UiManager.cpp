/*
 * Switches between the round's panels in answer to game events. Awake and Start both build the
 * lookup tables from the panel references; Start then subscribes to the start, the loss and the
 * win, each of which ends in ChangeToPanel. That method reads the tables, so Initialize has to run
 * before it.
 */
#include "ui/UiManager.h"

#include "framework/BrovintelLogs.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/RoundCollectables.h"
#include "ui/UiPanel_Hud.h"
#include "ui/UiPanel_Lose.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"

void UiManager::Awake() {
    Initialize();
}

void UiManager::Start() {
    Initialize();
    hh::Ref<UiManager> self = this;
    // Subscribed ahead of the check below, so the heads-up display still appears when there is no
    // game flow service.
    GameplayManager::Instance().OnStartGame.AddListener([self] { self->ChangeToPanel(PanelScreen::Hud); });
    if (!GameFlowService::Instance) {
        TarvuUtility::BrovintelLogs::GameFlowMissing();
        return;
    }
    GameEvents& events = GameFlowService::Instance->gameEvents.Require();
    events.OnPlayerLost.AddListener([self] { self->ChangeToPanel(PanelScreen::Lose); });
    events.OnPlayerWon.AddListener([self] { self->ChangeToPanel(PanelScreen::Win); });
}

void UiManager::Initialize() {
    allPanels = {startPanel, hudPanel, winPanel, losePanel};
    // A fresh map each time, because Initialize runs twice and would otherwise add every screen
    // again.
    panelObjectMap = std::make_unique<TarvuUtility::Map<PanelScreen, hh::Ref<hh::GameObject>>>();
    panelObjectMap->Add(PanelScreen::Start, startPanel);
    panelObjectMap->Add(PanelScreen::Hud, hudPanel);
    panelObjectMap->Add(PanelScreen::Lose, losePanel);
    panelObjectMap->Add(PanelScreen::Win, winPanel);
}

void UiManager::ChangeToPanel(PanelScreen panelScreen) {
    // Hiding all of them first means the current panel needn't be remembered.
    for (const auto& panel : allPanels) panel->SetActive(false);
    panelObjectMap->Forward[panelScreen]->SetActive(true);
}

void UiManager::UpdateHudCollectables() {
    _uiPanelHud->UpdateMoneyText(GameFlowService::Instance->roundCollectables->GetCurrency());
}

void UiManager::Describe(hh::TypeBuilder<UiManager>& type) {
    type.Field("hudPanel", &UiManager::hudPanel)
        .Field("startPanel", &UiManager::startPanel)
        .Field("winPanel", &UiManager::winPanel)
        .Field("losePanel", &UiManager::losePanel)
        .Field("_uiPanelStart", &UiManager::_uiPanelStart)
        .Field("_uiPanelHud", &UiManager::_uiPanelHud)
        .Field("_uiPanelWin", &UiManager::_uiPanelWin)
        .Field("_uiPanelLose", &UiManager::_uiPanelLose)
        .Method("UpdateHudCollectables", &UiManager::UpdateHudCollectables);
}
