/*
 * Shows and hides a window and holds game time at 0 while it is up. The paused flag records that
 * Open stopped the clock, so Close and OnDestroy restart it only in that case.
 */
#include "ui/UiSettings.h"

#include "platform/core/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"

namespace {

constexpr float PopDuration = 0.25f;

}  // namespace

void UiSettings::Awake() {
    hh::Ref<UiSettings> self = this;
    openBtn->onClick.AddListener([self] { self->Open(); });
    closeBtn->onClick.AddListener([self] { self->Close(); });
}

void UiSettings::OnDestroy() {
    if (paused) hh::Time::timeScale = 1;
}

void UiSettings::Open() {
    hh::GameObject& window = panel.Require();
    if (window.ActiveSelf()) return;
    window.SetActive(true);
    window.transform().SetLocalScale(hh::Vector3(0.8f));
    // The time scale drops to 0 just below, so this growth from 0.8 to 1 has to run on unscaled
    // time.
    hh::Tweens::Scale(window.transform(), 1, PopDuration).SetEase(hh::Ease::OutBack).SetUpdate(true);
    paused = true;
    hh::Time::timeScale = 0;
}

void UiSettings::Close() {
    panel->SetActive(false);
    if (paused) hh::Time::timeScale = 1;
    paused = false;
}

void UiSettings::Describe(hh::TypeBuilder<UiSettings>& type) {
    type.Field("panel", &UiSettings::panel)
        .Field("openBtn", &UiSettings::openBtn)
        .Field("closeBtn", &UiSettings::closeBtn)
        .Method("Open", &UiSettings::Open)
        .Method("Close", &UiSettings::Close);
}
