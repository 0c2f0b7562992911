/*
 * Writes the level number once, then polls the pointer each frame and starts the round through
 * GameplayManager.
 */
#include "ui/UiPanel_Start.h"

#include <fmt/format.h>

#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

void UiPanel_Start::Start() {
    // The saved level counts from zero, so a stored 0 reads "Level 1".
    levelText->text = fmt::format("Level {}", SaveData::Instance().GetLevel() + 1);
}

void UiPanel_Start::Update() {
    if (hh::Input::GetMouseButtonDown(0)) OnStartBtnClicked();
}

void UiPanel_Start::OnStartBtnClicked() {
    GameplayManager::Instance().StartGame();
}

void UiPanel_Start::Describe(hh::TypeBuilder<UiPanel_Start>& type) {
    type.Field("levelText", &UiPanel_Start::levelText)
        .Method("OnStartBtnClicked", &UiPanel_Start::OnStartBtnClicked);
}
