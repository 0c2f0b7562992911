/*
 * Enters the UI component classes into the registry that the caller passes in, each under a text
 * name equal to its class name.
 */
#include "ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/UIService.h"
#include "ui/UiBack.h"
#include "ui/UiCollectableVfx.h"
#include "ui/UiHint.h"
#include "ui/UiHome.h"
#include "ui/UiLoadScene.h"
#include "ui/UiLoading.h"
#include "ui/UiManager.h"
#include "ui/UiPanel_Hud.h"
#include "ui/UiPanel_Lose.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"
#include "ui/UiSettingToggle.h"
#include "ui/UiSettings.h"
#include "ui/UiTapToStart.h"

// The compiler doesn't compare the text with the class, so renaming a class leaves its registered
// name as it was. A new component needs its header included above as well as its own Add line
// here.
void RegisterUiTypes(hh::TypeRegistry& registry) {
    registry.Add<UIService>("UIService");
    registry.Add<UiManager>("UiManager");
    registry.Add<UiPanel_Start>("UiPanel_Start");
    registry.Add<UiPanel_Hud>("UiPanel_Hud");
    registry.Add<UiPanel_Win>("UiPanel_Win");
    registry.Add<UiPanel_Lose>("UiPanel_Lose");
    registry.Add<UiTapToStart>("UiTapToStart");
    registry.Add<UiCollectableVfx>("UiCollectableVfx");
    registry.Add<UiLoading>("UiLoading");
    registry.Add<UiSettings>("UiSettings");
    registry.Add<UiSettingToggle>("UiSettingToggle");
    registry.Add<UiHome>("UiHome");
    registry.Add<UiLoadScene>("UiLoadScene");
    registry.Add<UiBack>("UiBack");
    registry.Add<UiHint>("UiHint");
}
