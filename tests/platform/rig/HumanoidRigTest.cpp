/*
 * Checks the skeleton that a rig component builds below its character: names, parents,
 * proportions, reuse of existing bones and worn attachments. Building happens when the component
 * wakes, so fields such as the height are set between BeginConstruction and EndConstruction. Where
 * a test adds the component without that bracket, the bones are there as soon as AddComponent
 * returns. Build is then called again to show that a second pass adds nothing.
 */
#include <gtest/gtest.h>

#include "platform/content/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rig/HumanoidRig.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

using HumanoidRigTest = test::TestWorld;

TEST_F(HumanoidRigTest, BuildsANamedSkeletonStandingOnTheGroundAtItsHeight) {
    for (float height : {1.8f, 0.9f}) {
        GameObject* character = GameObject::Create("Character");
        character->transform().SetPosition({3, 0, 1});
        // Set before Awake, as a scene's field would be.
        Engine::Get().BeginConstruction();
        auto* rig = character->AddComponent<HumanoidRig>();
        rig->height = height;
        Engine::Get().EndConstruction();

        for (int i = 0; i < HumanBoneCount; ++i) {
            auto bone = static_cast<HumanBone>(i);
            Transform* transform = rig->Bone(bone);
            ASSERT_NE(transform, nullptr);
            EXPECT_EQ(transform->gameObject().name, HumanBoneName(bone));
            auto parent = HumanBoneParent(bone);
            // A bone without a parent bone hangs directly from the character.
            EXPECT_EQ(transform->Parent(), parent ? rig->Bone(*parent) : &character->transform());
            ASSERT_EQ(rig->BoneModel(bone)->parts.size(), 1u);
        }
        // The part's offset and size are simply added to the bone's world height. That holds
        // because the freshly built bones are neither turned nor scaled.
        auto bottom = [&](HumanBone bone) {
            const ModelPart& part = rig->BoneModel(bone)->parts[0];
            return rig->Bone(bone)->Position().y + part.offset.y - part.size.y / 2;
        };
        const ModelPart& head = rig->BoneModel(HumanBone::Head)->parts[0];
        float top = rig->Bone(HumanBone::Head)->Position().y + head.offset.y + head.size.y / 2;
        EXPECT_NEAR(bottom(HumanBone::LeftFoot), 0, 1e-4f);
        EXPECT_NEAR(bottom(HumanBone::RightFoot), 0, 1e-4f);
        // The tolerance grows with the rig: 0.036 for a height of 1.8 and 0.018 for 0.9.
        EXPECT_NEAR(top, height, 0.02f * height);
        // Left is -X in the rig's own space.
        EXPECT_LT(rig->Bone(HumanBone::LeftHand)->Position().x, 3);
        EXPECT_GT(rig->Bone(HumanBone::RightHand)->Position().x, 3);
        // The physics shape of the spine is taller than its drawn part, so the two must not be
        // taken from one another.
        EXPECT_GT(rig->MuscleShape(HumanBone::Spine).size.y,
                  rig->BoneModel(HumanBone::Spine)->parts[0].size.y);
    }
}

TEST_F(HumanoidRigTest, KeepsBonesThatAlreadyExist) {
    GameObject* character = GameObject::Create("Character");
    Transform& pelvis = GameObject::Create("Pelvis")->transform();
    pelvis.SetParent(&character->transform(), false);
    // A height unlike the rig's own choice would be overwritten if the builder repositioned bones
    // it finds.
    pelvis.SetLocalPosition({0, 0.7f, 0});
    auto* rig = character->AddComponent<HumanoidRig>();
    EXPECT_EQ(rig->Bone(HumanBone::Pelvis), &pelvis);
    EXPECT_FLOAT_EQ(pelvis.LocalPosition().y, 0.7f);
    rig->Build();
    EXPECT_EQ(pelvis.ChildCount(), 3u);  // spine and two legs, made once
}

// An attachment rides on its bone at the rig's scale; rebuilding or cloning a built rig makes no
// second copy of it.
TEST_F(HumanoidRigTest, AttachmentsFollowTheirBoneOnceEach) {
    auto hat = std::make_shared<Model>();
    hat->name = "Hat";
    hat->parts.push_back(
        {PrimitiveType::Cylinder, Vector3(0.3f, 0.1f, 0.3f), {0, 0.25f, 0}, Vector3(0), Color::Red()});
    GameObject* character = GameObject::Create("Character");
    Engine::Get().BeginConstruction();
    auto* rig = character->AddComponent<HumanoidRig>();
    rig->height = 0.9f;
    rig->attachments = {{HumanBone::Head, hat}};
    Engine::Get().EndConstruction();
    // Waking has already built the rig, so this is the second pass over the attachments.
    rig->Build();

    Transform& head = *rig->Bone(HumanBone::Head);
    // The head has no child bones, so its single child must be the hat.
    ASSERT_EQ(head.ChildCount(), 1u);
    Transform& worn = *head.GetChild(0);
    EXPECT_EQ(worn.gameObject().GetComponent<MeshRenderer>()->model, hat);
    // A rig 0.9 high wears its hat at half size, which makes 1.8 the height at which attachments
    // keep their own size.
    EXPECT_FLOAT_EQ(worn.LocalScale().x, 0.5f);

    GameObject* clone = Instantiate(*character);
    // The clone already carries a copied hat under its head. The step gives its rig the chance to
    // add another, which it must not do.
    StepFrames(1);
    auto* copy = clone->GetComponent<HumanoidRig>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Bone(HumanBone::Head)->ChildCount(), 1u);
}

}  // namespace
}  // namespace hh
