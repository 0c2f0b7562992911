/*
 * Publishes the component through its static reference when it wakes, and registers the manager
 * and panel references by name so that content can fill them in.
 */
#include "ui/UIService.h"

#include "framework/InstanceSlot.h"
#include "ui/UiManager.h"
#include "ui/UiPanel_Hud.h"
#include "ui/UiPanel_Lose.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"

void UIService::Awake() {
    RegisterInstance(Instance, *this);
}

void UIService::Describe(hh::TypeBuilder<UIService>& type) {
    type.Field("uiManager", &UIService::uiManager)
        .Field("uiPanelStart", &UIService::uiPanelStart)
        .Field("uiPanelHud", &UIService::uiPanelHud)
        .Field("uiPanelLose", &UIService::uiPanelLose)
        .Field("uiPanelWin", &UIService::uiPanelWin);
}
