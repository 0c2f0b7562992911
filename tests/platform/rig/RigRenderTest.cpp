/*
 * Builds a small lit scene with a floor and an animated character, renders it offscreen, and
 * checks both the bone positions and the colours at the pixels where those bones should appear.
 * World points are projected through the camera to find the pixels, so a wrong pose, a missing
 * renderer and a wrong material all show up as a wrong colour. The pose is first taken from the
 * animation alone, then again with the limb solver pulling the right hand to a target. A second
 * test checks that the rig leaves a renderer already on a bone as it is.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "tests/support/RenderTestSupport.h"

namespace hh {
namespace {

// A character standing on a floor, drawn offscreen: the rig's bones carry renderers of their
// models, so the picture follows the animated, solved and puppet-mapped pose.
class RigRenderTest : public test::RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        StartGpu(GraphicsContext::Api::OpenGL33, 270, 480);
        // Skipping here leaves the pointers below null; gtest does not run the test body after a
        // skip in SetUp, so nothing dereferences them.
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine";
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition({0.6f, 1.3f, 3.2f});
        cameraObject->transform().LookAt(Vector3(0, 0.9f, 0));
        camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetForward(Vector3(-0.5f, -1, -1));
        sun->AddComponent<Light>()->shadowStrength = 0.6f;
        auto* floor = GameObject::Create("Floor")->AddComponent<MeshRenderer>();
        floor->mesh = Mesh::Primitive(PrimitiveType::Plane);
        floor->materials = {Material::Create(Color{0.8f, 0.8f, 0.75f, 1}, "Floor")};

        character = GameObject::Create("Character");
        rig = character->AddComponent<HumanoidRig>();
        character->AddComponent<Animator>()->SetController(AnimatorController::LoadNamed("Player"));
        character->AddComponent<Puppet>();
        target = &GameObject::Create("Hand Target")->transform();
        ik = character->AddComponent<LimbIK>();
        ik->limb = HumanBone::RightHand;
        ik->target = target;
        // The solver starts disabled so that the first picture shows the animated pose; the test
        // enables it once the target is placed.
        ik->SetEnabled(false);
    }

    Color PixelAt(const PixelImage& image, const Vector3& world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    Vector3 BoneAt(HumanBone bone) const { return rig->Bone(bone)->Position(); }
    // The middle of the bone's drawn part.
    Vector3 PartCentre(HumanBone bone) const {
        // The part's offset is in the bone's own space, so TransformPoint carries it along with
        // the current pose. A model with no parts makes at(0) throw.
        const ModelPart& part = rig->BoneModel(bone)->parts.at(0);
        return rig->Bone(bone)->TransformPoint(part.offset);
    }
    // Pictures are written only when HH_TEST_SHOTS names a directory; otherwise this does nothing.
    void Save(const PixelImage& image, const char* name) const {
        if (const char* dir = std::getenv("HH_TEST_SHOTS")) image.WritePng(std::string(dir) + "/" + name);
    }

    Camera* camera = nullptr;
    GameObject* character = nullptr;
    HumanoidRig* rig = nullptr;
    Transform* target = nullptr;
    LimbIK* ik = nullptr;
};

// The margin over blue keeps the floor from passing as skin: its base colour has red 0.8 and blue
// 0.75, a gap of 0.05 where more than 0.1 is needed.
bool Skin(const Color& c) {
    return c.r > c.b + 0.1f && c.r > 0.3f;
}
bool Shirt(const Color& c) {
    return c.b > c.r + 0.2f;
}
bool Background(const Color& c) {
    return test::Luminance(c) < 0.05f;
}

TEST_F(RigRenderTest, ARigOnAFloorIsDrawnAsACharacterInItsPose) {
    StepSeconds(1);
    PixelImage image = Frame();
    ASSERT_FALSE(image.Empty());
    Save(image, "rig-standing.png");
    for (HumanBone bone : MuscleBones) {
        ASSERT_TRUE(rig->Bone(bone)->gameObject().GetComponent<MeshRenderer>()) << HumanBoneName(bone);
    }
    EXPECT_TRUE(Skin(PixelAt(image, PartCentre(HumanBone::Head))));
    EXPECT_TRUE(Shirt(PixelAt(image, PartCentre(HumanBone::Chest))));
    Color leg = PixelAt(image, PartCentre(HumanBone::LeftUpperLeg));
    // Dark, and at least as blue as red, so the leg can pass neither for skin nor for the pale
    // floor.
    EXPECT_LT(test::Luminance(leg), 0.4f);
    EXPECT_GE(leg.b, leg.r);
    // Standing on the floor: the feet are on it, nothing is drawn above the head.
    EXPECT_NEAR(BoneAt(HumanBone::LeftFoot).y, 0.1f, 0.1f);
    EXPECT_TRUE(Background(PixelAt(image, BoneAt(HumanBone::Head) + Vector3(0, 0.45f, 0))));

    // The raised hand is drawn where the IK put it, and no longer where it hung.
    Vector3 hanging = PartCentre(HumanBone::RightHand);
    // The offset from the shoulder is about 0.51 units long, the root of 0.45² + 0.25². The arm
    // has to reach that far for the hand to end within 0.05 of the target.
    target->SetPosition(BoneAt(HumanBone::RightUpperArm) + Vector3(0, 0.45f, 0.25f));
    ik->SetEnabled(true);
    StepSeconds(0.5f);
    image = Frame();
    Save(image, "rig-hand-raised.png");
    EXPECT_LT(glm::distance(BoneAt(HumanBone::RightHand), target->Position()), 0.05f);
    EXPECT_TRUE(Skin(PixelAt(image, PartCentre(HumanBone::RightHand))));
    // The old position was measured before the solver was enabled; measured now, it would be the
    // raised hand again.
    EXPECT_FALSE(Skin(PixelAt(image, hanging)));
}

// The pelvis child and its renderer exist before the rig is added, so the rig has to adopt both
// instead of making its own.
TEST_F(RigRenderTest, BonesThatBringARendererKeepIt) {
    GameObject* other = GameObject::Create("Other");
    GameObject* pelvis = GameObject::Create("Pelvis");
    pelvis->transform().SetParent(&other->transform(), false);
    auto* own = pelvis->AddComponent<MeshRenderer>();
    own->mesh = Mesh::Primitive(PrimitiveType::Cube);
    auto* otherRig = other->AddComponent<HumanoidRig>();
    EXPECT_EQ(otherRig->Bone(HumanBone::Pelvis), &pelvis->transform());
    EXPECT_EQ(pelvis->GetComponents<MeshRenderer>().size(), 1u);
    // A null model shows that the rig did not put its own model on the existing renderer.
    EXPECT_EQ(own->model, nullptr);
    // Building again must not stack a second renderer on a bone that the rig furnished itself.
    otherRig->Build();
    EXPECT_EQ(otherRig->Bone(HumanBone::Chest)->gameObject().GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(otherRig->Bone(HumanBone::Chest)->gameObject().GetComponent<MeshRenderer>()->model,
              otherRig->BoneModel(HumanBone::Chest));
}

}  // namespace
}  // namespace hh
