/*
 * Gives other code one place from which to reach the panel manager and the four panels: Awake sets
 * Instance, and callers go on through the references it holds.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class UiManager;
class UiPanel_Start;
class UiPanel_Hud;
class UiPanel_Lose;
class UiPanel_Win;

// Service root of the panels.
class UIService : public hh::Behaviour {
public:
    static inline hh::Ref<UIService> Instance;

    hh::Ref<UiManager> uiManager;
    hh::Ref<UiPanel_Start> uiPanelStart;
    hh::Ref<UiPanel_Hud> uiPanelHud;
    hh::Ref<UiPanel_Lose> uiPanelLose;
    hh::Ref<UiPanel_Win> uiPanelWin;

    void Awake() override;

    static void Describe(hh::TypeBuilder<UIService>& type);
};
