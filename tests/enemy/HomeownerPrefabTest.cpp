/*
 * Instantiates the homeowner prefab from the content folder and checks it as a running object,
 * through the real asset loading path. SetUp points the content root at the source tree, adds a
 * floor and a camera, and runs one frame before it looks up the enemy. The tests then step time
 * and read the results: wiring, walking and the drawn cone in one, the animator in the other.
 * Content root and project settings are process-wide, so TearDown puts them back for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include "enemy/Enemy.h"
#include "enemy/EnemyAnimator.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemyTaker.h"
#include "enemy/Home.h"
#include "game/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/rig/Puppet.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

// The shipped homeowner on a floor, under a camera.
class HomeownerPrefabTest : public test::TestWorld {
protected:
    // The order matters: types are registered and the root is set before the prefab is loaded,
    // since the load needs both. The floor and the camera are there before the homeowner's first
    // frame.
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        previousRoot = Content::Root();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
        GameObject* floor = GameObject::Create("Floor");
        // A box 1 high centred at -0.5 has its top at y = 0, the level the homeowner stands on.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject::Create("Camera")->AddComponent<Camera>();
        auto prefab = AssetStore::Global().Load<Prefab>("prefabs/Homeowner.json");
        ASSERT_TRUE(prefab);
        ASSERT_TRUE(Instantiate(*prefab));
        // One frame runs before the lookup, so the enemy has gone through its first update when
        // the tests start.
        StepFrames(1);
        data = GameObject::Find("Enemy")->GetComponent<EnemyData>();
    }
    // The world goes first, while the content root it was built from is still set. Applying a
    // default-constructed ProjectSettings then replaces the settings that Load put in force.
    void TearDown() override {
        TestWorld::TearDown();
        Content::SetRoot(previousRoot);
        ProjectSettings().Apply();
    }

    std::filesystem::path previousRoot;
    EnemyData* data = nullptr;
};

TEST_F(HomeownerPrefabTest, IsWiredPatrolsAndDrawsATranslucentCone) {
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->transform().Parent(), nullptr) << "the enemy leaves the prefab's root";
    EXPECT_TRUE(data->agent && data->sight && data->taker && data->home && data->enemy && data->animator);
    EXPECT_TRUE(data->taker->puppet && data->taker->leftHandIK && data->taker->rightHandIK);
    // The pickup trigger's collider must start disabled, so it touches nothing until something
    // turns it on.
    EXPECT_FALSE(data->pickupTrigger->gameObject().GetComponent<Collider>()->IsEnabled());
    // Null stands for no point to leave out, and the home must still have one to offer.
    EXPECT_NE(data->home->GetRandomPoint(nullptr), nullptr);

    Vector3 start = data->transform().Position();
    StepSeconds(0.5f);
    // After half a second he must be moving already. The distance is measured only after two
    // seconds in total, which leaves time to cover more than 1 unit.
    EXPECT_GT(data->agentSpeed, 1);
    StepSeconds(1.5f);
    EXPECT_GT(glm::distance(start, data->transform().Position()), 1) << "he walks toward a home point";

    ASSERT_TRUE(data->material);
    // The open range from 0.1 to 0.9 rules out both an invisible and an opaque cone without fixing
    // the exact alpha.
    EXPECT_GT(data->material->color.a, 0.1f);
    EXPECT_LT(data->material->color.a, 0.9f);
    // The immediate geometry of the last frame must hold at least three entries per ray: with 10
    // rays that is 30. It is a lower bound, so other immediate drawing does not break the check.
    EXPECT_GE(engine->GetSystem<RenderSystem>()->LastImmediate().triangles.size(), 3u * data->rayCount);
    EXPECT_TRUE(log->Errors().empty()) << (log->Errors().empty() ? "" : log->Errors().front());
}

TEST_F(HomeownerPrefabTest, AnimatorFollowsTheWalkSpeedAndKeepsARunningState) {
    EnemyAnimator& wrapper = *data->animator;
    Animator& animator = *wrapper.animator;
    EXPECT_EQ(wrapper.currentAnimationName, "Idle");
    StepSeconds(0.5f);
    // The animator gets the agent speed divided by 3, so a speed of 1.5 arrives as 0.5.
    EXPECT_NEAR(animator.GetFloat("Speed"), data->agentSpeed / 3, 1e-4f);

    wrapper.Play("Move");
    EXPECT_EQ(wrapper.currentAnimationName, "Move");
    // One second is enough for the fade into "Move" to end. The assertion makes sure of it,
    // because a fade still running would spoil the check after the second Play.
    StepSeconds(1);
    ASSERT_FALSE(animator.IsInTransition(0));
    float before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    wrapper.Play("Move");
    StepFrames(1);
    EXPECT_FALSE(animator.IsInTransition(0)) << "the current state is not faded to again";
    // A restarted state would fall back towards zero, so a time that has not dropped shows that
    // the second Play left the state running.
    EXPECT_GE(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

}  // namespace
