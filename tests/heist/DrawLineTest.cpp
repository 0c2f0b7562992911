/*
 * Checks that DrawLine emits its segment when its object has a camera and emits nothing otherwise.
 * Both components get the same ends and are called directly, and the GL buffer is then taken and
 * inspected.
 */
#include <gtest/gtest.h>

#include "heist/DrawLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "tests/support/HeistWorld.h"

namespace hh::test {
namespace {

class DrawLineTest : public HeistWorld {};

TEST_F(DrawLineTest, OnACameraItDrawsOneSegmentBetweenItsEndsInItsColour) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({1, 2, 3});
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({-4, 0, 8});
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    auto* line = camera->AddComponent<DrawLine>();
    line->start = &a->transform();
    line->end = &b->transform();
    line->color = {1, 0, 0, 1};
    GameObject* elsewhere = GameObject::Create("Not a camera");
    auto* ignored = elsewhere->AddComponent<DrawLine>();
    ignored->start = &a->transform();
    ignored->end = &b->transform();

    // Clearing first keeps earlier drawing out of the count. One segment is two entries in
    // `lines`, so a segment from the object without a camera would make it four.
    GL::Reset();
    line->OnRenderObject();
    ignored->OnRenderObject();
    GL::Buffer drawn;
    GL::Take(drawn);
    ASSERT_EQ(drawn.lines.size(), 2u);
    EXPECT_EQ(drawn.lines[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(drawn.lines[1].position, Vector3(-4, 0, 8));
    EXPECT_EQ(drawn.lines[0].color, Vector4(1, 0, 0, 1));
}

}  // namespace
}  // namespace hh::test
