/*
 * Polls the back key each frame and sends it through the same handler that is registered for
 * content to bind.
 */
#include "ui/UiBack.h"

#include "framework/Utils.h"
#include "platform/core/Scene.h"

namespace {

constexpr int FirstScene = 0;

}  // namespace

void UiBack::Update() {
    if (Utils::BackKeyDown()) BtnBack();
}

void UiBack::BtnBack() {
    hh::SceneManager::LoadScene(FirstScene);
}

void UiBack::Describe(hh::TypeBuilder<UiBack>& type) {
    type.Method("BtnBack", &UiBack::BtnBack);
}
