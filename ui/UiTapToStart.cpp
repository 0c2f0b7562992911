/*
 * Hands a press to the start panel, then re-parents the object and removes only this component, so
 * the object outlives it.
 */
#include "ui/UiTapToStart.h"

#include "platform/core/Engine.h"
#include "ui/UIService.h"
#include "ui/UiPanel_Start.h"

void UiTapToStart::OnPointerDown() {
    UIService::Instance->uiPanelStart->OnStartBtnClicked();
    transform().SetParent(&hud.Require(), true);
    transform().SetAsFirstSibling();
    hh::Destroy(this);
}

void UiTapToStart::Describe(hh::TypeBuilder<UiTapToStart>& type) {
    type.Field("hud", &UiTapToStart::hud);
}
