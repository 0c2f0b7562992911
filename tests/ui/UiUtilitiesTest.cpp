/*
 * Checks three small interface helpers on objects built in the test: a loading bar, a scale shake
 * and a tap area that starts the round. The first two need just the engine and no scene; the last
 * boots the game, because it relies on the real panels and game events.
 */
#include <gtest/gtest.h>

#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ShippedGame.h"
#include "ui/UIService.h"
#include "ui/UiEffects.h"
#include "ui/UiLoading.h"
#include "ui/UiManager.h"
#include "ui/UiTapToStart.h"

namespace {

using namespace hh;

class UiUtilitiesTest : public test::ShippedGame {};

TEST_F(UiUtilitiesTest, TheLoadingBarGlidesAtOneBarPerSecondInEitherDirection) {
    GameObject* bar = GameObject::Create("Bar");
    auto* fill = bar->AddComponent<Image>();
    fill->fillAmount = 0;
    auto* loading = bar->AddComponent<UiLoading>();
    loading->loadingFillImg = fill;
    loading->OnLoading(1);
    StepSeconds(0.5f);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
    StepSeconds(0.5f);
    EXPECT_EQ(fill->fillAmount, 1);
    // Going down from 1 to 0.25 covers 0.75 of the bar, so it takes 0.75 s: 0.75 is left after a
    // quarter second, and the target is met exactly within the 0.8 s stepped in total.
    loading->OnLoading(0.25f);
    StepSeconds(0.25f);
    EXPECT_NEAR(fill->fillAmount, 0.75f, 0.02f);
    StepSeconds(0.55f);
    EXPECT_EQ(fill->fillAmount, 0.25f);
}

TEST_F(UiUtilitiesTest, ShakeScalePunchesOutAndSettlesBackReplacingTheObjectsTweens) {
    Transform& t = GameObject::Create("Badge")->transform();
    t.SetLocalScale(Vector3(2));
    // Started first so that the shake has a running tween to replace; left alone, it would have
    // moved the object well away from x 0 by the end.
    Tweens::LocalMoveX(t, 100, 1);
    UiEffects::ShakeScale(t, 0.5f, 0.4f);
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        // The peak is kept across frames because the scale is back at 2 when the loop ends.
        widest = std::max(widest, t.LocalScale().x);
    }
    EXPECT_GT(widest, 2.1f);
    EXPECT_NEAR(t.LocalScale().x, 2, 1e-4f);
    EXPECT_EQ(t.LocalPosition().x, 0);  // the move was cancelled
}

TEST_F(UiUtilitiesTest, TheTapToStartAreaStartsTheRoundOnceAndStaysBehindTheHud) {
    Boot();
    UiManager& panels = UIService::Instance->uiManager.Require();
    GameObject* area = GameObject::Create("TapArea");
    area->transform().SetParent(&panels.startPanel->transform(), false);
    RectTransform& rect = RectTransform::Of(*area);
    // Anchors at opposite corners with no extra size stretch the area over the whole start panel,
    // so a tap anywhere lands on it.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Fully transparent, yet the image still receives the touch.
    area->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    area->AddComponent<UiTapToStart>()->hud = &panels.hudPanel->transform();
    int started = 0;
    GameFlowService::Instance->gameEvents->OnGameStarted.AddListener([&] { ++started; });

    Tap({270, 480});
    // The press reaches the area before Update, so the start panel is hidden by then.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(area->transform().Parent(), &panels.hudPanel->transform());
    // The first sibling is drawn first, so the area lies behind the other HUD elements and does
    // not take their presses.
    EXPECT_EQ(area->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(area->GetComponent<UiTapToStart>(), nullptr);
    // The component has removed itself, so this tap must leave the count at one.
    Tap({270, 480});
    EXPECT_EQ(started, 1);
}

}  // namespace
