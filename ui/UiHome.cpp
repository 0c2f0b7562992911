#include "ui/UiHome.h"

#include "framework/LevelLoader.h"

void UiHome::BtnPlay() {
    LevelLoader::Instance->Load();
}

void UiHome::BtnLevels() {
    LevelLoader::Instance->LoadLevelSelector();
}

void UiHome::Describe(hh::TypeBuilder<UiHome>& type) {
    type.Method("BtnPlay", &UiHome::BtnPlay).Method("BtnLevels", &UiHome::BtnLevels);
}
