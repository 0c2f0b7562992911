/*
 * Covers the small framework helpers: a two-way map, random sampling, distance and camera-facing
 * on a component, random points in a box and delayed destruction. The map tests need no engine and
 * use plain TEST, while the others run in a test world. Random results are checked by properties
 * that hold over many draws, not by fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/ComponentX.h"
#include "framework/Map.h"
#include "framework/SequenceTools.h"
#include "framework/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;
using UtilityTest = test::TestWorld;

TEST(MapTest, AddKeepsBothDirections) {
    TarvuUtility::Map<std::string, int> map;
    map.Add("a", 1);
    EXPECT_EQ(map.Forward["a"], 1);
    EXPECT_EQ(map.Reverse[1], "a");
}

// Both sides are checked before either is written. Adding ("b", 1) fails on the value 1 and must
// not leave "b" behind in Forward; adding ("a", 2) fails on the key and must not leave 2 in
// Reverse.
TEST(MapTest, ADuplicateOnEitherSideFailsAndChangesNothing) {
    TarvuUtility::Map<std::string, int> map;
    map.Add("a", 1);
    EXPECT_THROW(map.Add("b", 1), std::invalid_argument);
    EXPECT_FALSE(map.Forward.Contains("b"));
    EXPECT_THROW(map.Add("a", 2), std::invalid_argument);
    EXPECT_FALSE(map.Reverse.Contains(2));
    EXPECT_THROW(map.Forward["zzz"], std::out_of_range);
}

TEST(MapTest, WritingOneDirectionLeavesTheOtherAsItWas) {
    TarvuUtility::Map<std::string, int> map;
    map.Add("a", 1);
    // Set on one direction bypasses the pairing that Add keeps. Afterwards "a" leads to 2, yet 1
    // still leads back to "a" and 2 leads nowhere.
    map.Forward.Set("a", 2);
    EXPECT_EQ(map.Forward["a"], 2);
    EXPECT_EQ(map.Reverse[1], "a");
    EXPECT_THROW(map.Reverse[2], std::out_of_range);
}

TEST_F(UtilityTest, RandomElementsSampleWithoutRepetition) {
    const std::vector<int> five = {1, 2, 3, 4, 5};
    // A count above the input's size is no error: asking for 10 of 5 yields the five elements and
    // nothing else. Zero and negative counts give an empty result.
    auto all = TarvuUtility::SequenceTools::GetRandomElements(five, 10);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), std::set<int>(five.begin(), five.end()));
    EXPECT_TRUE(TarvuUtility::SequenceTools::GetRandomElements(five, 0).empty());
    EXPECT_TRUE(TarvuUtility::SequenceTools::GetRandomElements(five, -3).empty());
    auto two = TarvuUtility::SequenceTools::GetRandomElements(five, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    // Every element leads a sample now and then: the order is random, not the input's.
    std::set<int> leaders;
    // With even odds, the chance that one of the five never leads in 200 draws is about 5 *
    // 0.8^200, far below one in a billion billion.
    for (int i = 0; i < 200; ++i) leaders.insert(TarvuUtility::SequenceTools::GetRandomElements(five, 1)[0]);
    EXPECT_EQ(leaders.size(), 5u);
}

TEST_F(UtilityTest, ComponentXDistanceAndCameraFacing) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetEulerAngles({30, 45, 0});
    auto* x = GameObject::Create("x")->AddComponent<ComponentX>();
    x->transform().SetPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(x->GetDistance({1, 2, 3}), 0);
    // The offset from (1, 2, 3) is (3, 4, 0), whose length is 5.
    EXPECT_FLOAT_EQ(x->GetDistance({4, 6, 3}), 5);
    Vector3 cameraForward = cameraObject->transform().Forward();
    // With false the object takes the camera's own heading; with true it takes the opposite one,
    // looking back against the view.
    x->LookCamera(false);
    EXPECT_LT(glm::distance(x->transform().Forward(), cameraForward), 1e-5f);
    x->LookCamera(true);
    EXPECT_LT(glm::distance(x->transform().Forward(), -cameraForward), 1e-5f);
    x->DisableObject();
    EXPECT_FALSE(x->gameObject().ActiveSelf());
}

TEST_F(UtilityTest, RandomPointStaysInTheBoxAndReachesItsCorners) {
    Bounds box = Bounds::FromMinMax({-1, 0, 2}, {1, 0.5f, 4});
    // Starting values lie outside the box on the wrong side, so the first point replaces them on
    // each axis.
    Vector3 lo(10), hi(-10);
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = Utils::Instance().RandomPointInBounds(box);
        ASSERT_TRUE(box.Contains(p));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The longest edge is 2 units, so 2000 evenly spread points come within about 0.001 of each
    // face on average, well inside the 0.05 allowed.
    EXPECT_LT(glm::distance(lo, box.Min()), 0.05f);
    EXPECT_LT(glm::distance(hi, box.Max()), 0.05f);
}

TEST_F(UtilityTest, DestroyAfterRemovesTheObjectLater) {
    Ref<GameObject> object = GameObject::Create("pooled");
    Utils::DestroyAfter(object.Get(), 0.3f);
    // 0.25 seconds is short of the 0.3 delay; the next step brings the total to 0.35.
    StepSeconds(0.25f);
    EXPECT_TRUE(object);
    StepSeconds(0.1f);
    EXPECT_FALSE(object);
}

}  // namespace
