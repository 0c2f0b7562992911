#pragma once

#include <memory>

#include "framework/ComponentX.h"
#include "framework/Map.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class UiPanel_Start;
class UiPanel_Hud;
class UiPanel_Win;
class UiPanel_Lose;

// Shows one of the four round panels at a time and switches on the round's end.
class UiManager : public ComponentX {
public:
    enum class PanelScreen { Start = 0, Hud = 1, Lose = 2, Win = 3 };

    hh::Ref<hh::GameObject> hudPanel;
    hh::Ref<hh::GameObject> startPanel;
    hh::Ref<hh::GameObject> winPanel;
    hh::Ref<hh::GameObject> losePanel;
    hh::Ref<UiPanel_Start> _uiPanelStart;
    hh::Ref<UiPanel_Hud> _uiPanelHud;
    hh::Ref<UiPanel_Win> _uiPanelWin;
    hh::Ref<UiPanel_Lose> _uiPanelLose;
    std::unique_ptr<TarvuUtility::Map<PanelScreen, hh::Ref<hh::GameObject>>> panelObjectMap;
    std::vector<hh::Ref<hh::GameObject>> allPanels;

    // Creation step: Initialize().
    void Awake() override;
    // Before the first frame: rebuilds the panel tables, shows the heads-up display on each start
    // of the game and follows the round's end.
    void Start() override;

    // Builds the panel list and the map from screen to panel afresh.
    void Initialize();
    // Hides every panel, then shows the one of `panelScreen`.
    void ChangeToPanel(PanelScreen panelScreen);
    // Counts the heads-up counter to the round's currency.
    void UpdateHudCollectables();

    static void Describe(hh::TypeBuilder<UiManager>& type);
};
