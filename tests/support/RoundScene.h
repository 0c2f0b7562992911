#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTracker.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/RoundCollectables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/UIService.h"
#include "ui/UiManager.h"
#include "ui/UiPanel_Hud.h"

namespace hh::test {

// A game scene built in code: the flow service (unless left out), the analytics tracker,
// `levels` empty levels "Level_1"..., and a panel manager over four bare panels "Start", "Hud",
// "Win" and "Lose".
inline void BuildRoundScene(int levels, bool withFlow = true) {
    if (withFlow) {
        GameObject* flow = GameObject::Create("GameFlowService");
        auto* service = flow->AddComponent<GameFlowService>();
        service->gameEvents = flow->AddComponent<GameEvents>();
        service->roundCollectables = flow->AddComponent<RoundCollectables>();
    }
    GameObject::Create("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
    auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    for (int k = 1; k <= levels; ++k) {
        manager->levels.emplace_back(&GameObject::Create(fmt::format("Level_{}", k))->transform());
    }
    GameObject* ui = GameObject::Create("UI");
    auto* uiService = ui->AddComponent<UIService>();
    auto* panels = ui->AddComponent<UiManager>();
    auto panel = [](const char* name, bool active) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(active);
        return object;
    };
    panels->startPanel = panel("Start", true);
    panels->hudPanel = panel("Hud", false);
    panels->winPanel = panel("Win", false);
    panels->losePanel = panel("Lose", false);
    uiService->uiManager = panels;
}

}  // namespace hh::test
