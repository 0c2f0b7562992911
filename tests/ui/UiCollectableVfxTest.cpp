#include <gtest/gtest.h>

#include <string>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedGame.h"
#include "ui/UIService.h"
#include "ui/UiCollectableVfx.h"
#include "ui/UiPanel_Hud.h"

namespace {

using namespace hh;

// The heads-up display's coin effect, started from a point of the world.
class UiCollectableVfxTest : public test::ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        Boot();
        Tap({270, 480});
        vfx = FindObjectOfType<UiCollectableVfx>();
        ASSERT_NE(vfx, nullptr);
        ASSERT_EQ(vfx->minTimeToSpread, 0.3f);
        ASSERT_EQ(vfx->maxTimeToSpread, 0.6f);
        vfx->worldTarget = &GameObject::Create("Loot")->transform();
    }

    // How many images are active and how many sit under `parent`.
    std::pair<int, int> Images(const Transform& parent) const {
        int active = 0, under = 0;
        for (const auto& image : vfx->vfxImages) {
            active += image->gameObject().ActiveSelf() ? 1 : 0;
            under += image->transform().Parent() == &parent ? 1 : 0;
        }
        return {active, under};
    }
    std::string Counter() const { return UIService::Instance->uiPanelHud->collectableTmp->text; }

    UiCollectableVfx* vfx = nullptr;
};

TEST_F(UiCollectableVfxTest, ImagesSpreadFlyHomeAndTheCounterCountsAndBouncesThreeTimes) {
    const int images = static_cast<int>(vfx->vfxImages.size());
    ASSERT_GE(images, 4);
    Transform& burst = vfx->vfxImageParent.Require();
    Transform& home = vfx->targetRect->transform();
    vfx->PlayCollectVfx();
    StepFrames(1);
    EXPECT_EQ(Images(burst), std::make_pair(images, images));
    StepSeconds(0.55f);
    EXPECT_EQ(Images(burst), std::make_pair(images, images));  // the first phase lasts 0.6 s
    StepSeconds(0.1f);
    EXPECT_EQ(Images(home), std::make_pair(images, images));
    EXPECT_EQ(Counter(), "0");
    StepSeconds(0.65f);  // home within another 0.6 s, then the count starts
    EXPECT_EQ(Images(home), std::make_pair(0, images));
    EXPECT_NE(Counter(), "0");
    StepSeconds(1.5f);
    EXPECT_EQ(Counter(), "500");
    EXPECT_EQ(vfx->counter, 3);
    EXPECT_EQ(vfx->collectableIcon->transform().LocalScale(), Vector3(1));
    EXPECT_EQ(vfx->collectableTmp->transform().LocalScale(), Vector3(1));
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();

    // The next effect takes the images back.
    vfx->PlayCollectVfx();
    StepFrames(1);
    EXPECT_EQ(Images(burst), std::make_pair(images, images));
}

TEST_F(UiCollectableVfxTest, APlayDuringTheFlightHomeStartsOverAndTheAbandonedRunNeverCounts) {
    const int images = static_cast<int>(vfx->vfxImages.size());
    vfx->PlayCollectVfx();
    StepSeconds(0.7f);
    ASSERT_EQ(Images(vfx->targetRect->transform()).second, images);
    vfx->PlayCollectVfx();
    EXPECT_EQ(Images(vfx->vfxImageParent.Require()), std::make_pair(images, images));
    for (const auto& image : vfx->vfxImages) EXPECT_EQ(image->AnchoredPosition(), Vector2(0));
    // The abandoned run would count from 0.9 s at the latest; the new one only from 1.6 s.
    StepSeconds(0.85f);
    EXPECT_EQ(Counter(), "0");
    StepSeconds(2);
    EXPECT_EQ(Counter(), "500");
}

}  // namespace
