/*
 * Makes try again load through the level loader, which is looked up at each press.
 */
#include "ui/UiPanel_Lose.h"

#include "framework/LevelLoader.h"
#include "platform/ui/Button.h"

void UiPanel_Lose::Start() {
    tryAgainBtn->onClick.AddListener([] { LevelLoader::Instance->Load(); });
}

void UiPanel_Lose::Describe(hh::TypeBuilder<UiPanel_Lose>& type) {
    type.Field("tryAgainBtn", &UiPanel_Lose::tryAgainBtn);
}
