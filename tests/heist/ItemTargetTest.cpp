/*
 * Checks what a delivery target shows: its translucent meshes, its flashing, and the guide line
 * and arrow that appear while an item is set. The fixture builds one target with two materials and
 * steps a frame so that its starting look is in place. The tests then drive it through
 * StartFlash(), StopFlash() and SetItem(), let time pass and read the alpha, the line and the
 * shared arrow.
 */
#include <gtest/gtest.h>

#include "heist/Indicator3DArrow.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/Line.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class ItemTargetTest : public HeistWorld {
protected:
    void SetUp() override {
        HeistWorld::SetUp();
        // SetItem() switches the shared arrow, so one has to exist before the target is used.
        MakeArrow();
        target = &MakeTarget(ItemTypeEnum::Bath, {2, 0, 2});
        renderer = target->GetComponent<MeshRenderer>();
        // A second material of another colour: it flashes with the first one's colour.
        renderer->materials.push_back(Material::Create({0.1f, 0.1f, 0.9f, 1}));
        StepFrames(1);
    }
    float Alpha(int material) { return renderer->GetMaterials()[material]->color.a; }

    ItemTarget* target = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(ItemTargetTest, MeshesStartTranslucentWithoutShadowsAndFlashInHalfSecondFades) {
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FLOAT_EQ(Alpha(0), 0.6f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.6f);
    Color first = renderer->GetMaterials()[0]->color;

    target->StartFlash();
    // One cycle lasts a second: the alpha is 0.6 at 0.5 s, in between at 0.75 s, near 0 at 1 s and
    // 0.6 again at 1.5 s.
    StepSeconds(0.5f);
    EXPECT_NEAR(Alpha(0), 0.6f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_GT(Alpha(0), 0.01f);
    EXPECT_LT(Alpha(0), 0.59f);
    StepSeconds(0.25f);
    EXPECT_NEAR(Alpha(0), 0, 0.02f);
    StepSeconds(0.5f);  // the cycle starts over
    EXPECT_NEAR(Alpha(0), 0.6f, 0.02f);
    for (int m = 0; m < 2; ++m) {
        Color c = renderer->GetMaterials()[m]->color;
        EXPECT_FLOAT_EQ(c.r, first.r);
        EXPECT_FLOAT_EQ(c.b, first.b);
        EXPECT_NEAR(c.a, Alpha(0), 1e-4f);
    }

    target->StopFlash();
    // Stopping fades to 0.3 rather than back to 0.6, and 1.1 s leaves the fade time to end.
    StepSeconds(1.1f);
    EXPECT_NEAR(Alpha(0), 0.3f, 1e-3f);
    EXPECT_NEAR(Alpha(1), 0.3f, 1e-3f);
    StepSeconds(1);  // no flash is left running
    EXPECT_NEAR(Alpha(0), 0.3f, 1e-3f);
}

TEST_F(ItemTargetTest, ADoneTargetNeitherFlashesNorShowsItsLineButStillFadesOnStop) {
    Item& item = MakeItem(ItemTypeEnum::Bath, {0, 0, 0});
    StepFrames(1);
    target->SetItem(&item);
    ASSERT_TRUE(target->line);
    EXPECT_TRUE(target->line->gameObject().ActiveSelf());
    EXPECT_TRUE(Indicator3DArrow::Instance().active);
    // The flag is set by hand, so nothing else that Done() does comes into play.
    target->done = true;

    target->SetItem(&item);
    EXPECT_FALSE(target->line->gameObject().ActiveSelf());
    EXPECT_FALSE(Indicator3DArrow::Instance().active);
    target->StartFlash();
    // Had the flash started, 0.6 s would be past the first fade and into the next.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.6f);
    target->StopFlash();
    StepSeconds(1.1f);
    EXPECT_NEAR(Alpha(0), 0.3f, 1e-3f);
}

TEST_F(ItemTargetTest, TheGuideLineIsMadeOnceAndFollowsTheCarriedItem) {
    Item& item = MakeItem(ItemTypeEnum::Bath, {-3, 0, 0});
    StepFrames(1);
    target->SetItem(&item);
    Line* line = target->line.Get();
    target->SetItem(nullptr);
    EXPECT_FALSE(line->gameObject().ActiveSelf());
    EXPECT_FALSE(Indicator3DArrow::Instance().active);
    target->SetItem(&item);
    EXPECT_EQ(target->line.Get(), line);
    // The model moves, not the item's own transform, and the line's far end must follow it: x goes
    // from -3 to -5, while points[0] stays at the target's x of 2.
    item.data->model->SetPosition({-5, 0, 1});
    StepSeconds(0.05f);
    const auto& points = line->line->positions;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 2, 1e-4f);
    EXPECT_NEAR(points[1].x, -5, 1e-4f);
    EXPECT_NEAR(points[1].z, 1, 1e-4f);
}

}  // namespace
}  // namespace hh::test
