/*
 * Checks the debug shapes by their geometry, not by pixels: a test sets up a component or a
 * drawing callback, steps a frame with gizmos switched on, and reads the points that the renderer
 * kept. Lines are stored as separate pairs of points, so a shape of n segments gives 2n points,
 * with each inner corner stored twice. The turning of points and the sphere scan are also tested
 * through their return values, without looking at a drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "debug/DrawBound.h"
#include "debug/Gizmoss.h"
#include "debug/SphereChecker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

// Draws whatever the test asks for in the debug-drawing pass.
class GizmoDrawer : public Behaviour {
public:
    // May be empty, and then nothing is drawn. The tests assign lambdas that capture their locals
    // by reference, so frames may be stepped only while those locals are alive.
    std::function<void()> draw;
    void OnDrawGizmos() override {
        if (draw) draw();
    }
};

class DebugDrawingTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject::Create("Camera")->AddComponent<Camera>();
        // Has to be on before a frame is stepped, because Frame reads what the debug-drawing pass
        // of that frame left behind.
        Render().showGizmos = true;
    }

    RenderSystem& Render() { return *engine->GetSystem<RenderSystem>(); }
    // The debug drawing of one frame.
    const GL::Buffer& Frame() {
        StepFrames(1);
        // The caller gets a reference and not a copy, so points that are needed after a further
        // frame should be copied first.
        return Render().LastImmediate();
    }
    // The cube primitive is one unit wide, so the scale is also the full size of the box: a scale
    // of 4 in y reaches 2 above and 2 below the position.
    GameObject* Box(const Vector3& position, const Vector3& scale) {
        GameObject* object = GameObject::Create("Box");
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(scale);
        object->AddComponent<MeshRenderer>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        return object;
    }
};

// Compares each component within 1e-4, as turned points carry rounding errors and would fail an
// exact comparison.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(DebugDrawingTest, PointsTurnSoThatLocalForwardFacesTheDirectionWithUpKeptUp) {
    // The first three points are the unit axes, so after a turn they show where each axis went.
    // The fourth lies in the XY plane off both axes and shows that lengths and right angles
    // survive.
    const std::vector<Vector3> original{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 3, 0}};
    struct Case {
        Vector3 direction;
        Vector3 forward;  // where local +Z goes
        Vector3 up;       // where local +Y goes
    };
    // In the last case (0, 1, 1) normalises to (0, 0.7071, 0.7071). Taking the part along it out
    // of the up vector leaves (0, 0.5, -0.5), which normalises to the expected up of (0, 0.7071,
    // -0.7071).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},      // too short: unchanged
        {{0, 0, 1e-6f}, {0, 0, 1}, {0, 1, 0}},  // squared length below 1e-10
        {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}},      // already facing +Z
        {{0, 0, 5}, {0, 0, 1}, {0, 1, 0}},      // length does not matter
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}},      // a quarter turn about up
        {{0, 0, -2}, {0, 0, -1}, {0, 1, 0}},    // a half turn about up
        {{0, 1, 1}, {0, 0.7071f, 0.7071f}, {0, 0.7071f, -0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << " " << c.direction.y << " " << c.direction.z);
        std::vector<Vector3> points = original;
        std::vector<Vector3>& turned = Gizmoss::ChangeVectorDirection(points, c.direction);
        // The points are changed in place and the same vector comes back, so no second copy is
        // made.
        EXPECT_EQ(&turned, &points);
        ExpectNear(points[2], c.forward);
        ExpectNear(points[1], c.up);
        EXPECT_NEAR(glm::length(points[3]), glm::length(original[3]), 1e-4f);
        EXPECT_NEAR(glm::dot(points[3], c.forward), 0, 1e-4f);  // the XY plane now faces the direction
    }
    // Straight up (the up hint itself) still gives a plane facing up.
    std::vector<Vector3> points = original;
    // With the direction parallel to up, many turns would be valid. The test therefore asks only
    // that local X and Y end up level, not which way they point.
    Gizmoss::ChangeVectorDirection(points, {0, 3, 0});
    ExpectNear(points[2], {0, 1, 0});
    EXPECT_NEAR(points[0].y, 0, 1e-4f);
    EXPECT_NEAR(points[1].y, 0, 1e-4f);
}

TEST_F(DebugDrawingTest, CircleTriangleAndSquareOutlines) {
    auto* drawer = GameObject::Create("Drawer")->AddComponent<GizmoDrawer>();
    const Vector3 center(1, 2, 3);
    drawer->draw = [&] {
        Gizmoss::Color = Color::Green();
        Gizmoss::DrawCircle(center, 2, {1, 0, 0});
    };
    std::vector<GL::Point> circle = Frame().lines;
    ASSERT_EQ(circle.size(), 120u);  // 60 segments
    for (const GL::Point& point : circle) {
        EXPECT_NEAR(glm::length(point.position - center), 2, 1e-4f);
        EXPECT_NEAR(point.position.x, center.x, 1e-4f);  // in the plane facing +X
        EXPECT_EQ(point.color, Color::Green().ToVector());
    }
    ExpectNear(circle.back().position, circle.front().position);  // closed

    // A zero direction leaves the square unturned, and +Z leaves the triangle as it is, so both
    // stay in the XY plane through the centre and their corners can be read off directly.
    drawer->draw = [&] {
        Gizmoss::Color = Color::Green();  // the triangle and square keep the drawing's colour
        Gizmoss::DrawSquare(center, 2, {0, 0, 0});
        Gizmoss::DrawTriangle(center, 3, {0, 0, 1});
    };
    std::vector<GL::Point> lines = Frame().lines;
    ASSERT_EQ(lines.size(), 14u);  // 4 + 3 segments
    // A square of size 2 has its corners 1 away from the centre on both axes. Points 0, 2, 4 and 6
    // start its four edges, and point 7 ends the last edge back at the first corner.
    ExpectNear(lines[0].position, center + Vector3(-1, -1, 0));
    ExpectNear(lines[2].position, center + Vector3(1, -1, 0));
    ExpectNear(lines[4].position, center + Vector3(1, 1, 0));
    ExpectNear(lines[6].position, center + Vector3(-1, 1, 0));
    ExpectNear(lines[7].position, center + Vector3(-1, -1, 0));
    // The triangle begins at point 8, after the square's 4 * 2 points. Size 3 runs from 1 below
    // the centre to 2 above it, on a base 4 wide, and point 13 closes the outline at the first
    // corner.
    ExpectNear(lines[8].position, center + Vector3(-2, -1, 0));
    ExpectNear(lines[10].position, center + Vector3(2, -1, 0));
    ExpectNear(lines[12].position, center + Vector3(0, 2, 0));
    ExpectNear(lines[13].position, center + Vector3(-2, -1, 0));
    // Gizmoss::Color was set to green, yet only the circle takes it; these two shapes come out
    // white.
    for (const GL::Point& point : lines) EXPECT_EQ(point.color, Color::White().ToVector());
}

TEST_F(DebugDrawingTest, DrawBoundOutlinesTheRendererAlwaysOrOnlyWhenSelected) {
    GameObject* box = Box({2, 0, 0}, {2, 4, 2});
    auto* bound = box->AddComponent<DrawBound>();
    const GL::Buffer& drawn = Frame();
    // A box has 12 edges, and 12 * 2 points make 24.
    ASSERT_EQ(drawn.lines.size(), 24u);     // wire box
    EXPECT_FALSE(drawn.triangles.empty());  // and the solid one
    // Line points are all corners of the box: x is 2 - 1 or 2 + 1, and y is -2 or 2, half of the
    // scale of 4. The colour is the component's default, as the test sets none.
    for (const GL::Point& point : drawn.lines) {
        EXPECT_NEAR(std::abs(point.position.x - 2), 1, 1e-4f);
        EXPECT_NEAR(std::abs(point.position.y), 2, 1e-4f);
        EXPECT_EQ(point.color, (Color{1, 0, 0, 0.5f}.ToVector()));
    }

    struct Case {
        bool debug;
        bool debugOnSelected;
        bool selected;
        bool draws;
    };
    // With debug off nothing is drawn, whatever the other flags say. With it on, debugOnSelected
    // narrows the drawing to the frames in which the box is the selected object.
    const Case cases[] = {
        {false, false, false, false}, {false, false, true, false}, {false, true, true, false},
        {true, true, false, false},   {true, true, true, true},    {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debug << c.debugOnSelected << c.selected);
        bound->debug = c.debug;
        bound->debugOnSelected = c.debugOnSelected;
        Render().selection = c.selected ? box : nullptr;
        EXPECT_EQ(!Frame().Empty(), c.draws);
    }

    // Without a renderer there is nothing to outline.
    Render().selection = nullptr;
    // The selection is cleared before this, so that the renderer is not left pointing to a
    // destroyed object.
    Destroy(box);
    GameObject::Create("Bare")->AddComponent<DrawBound>();
    StepFrames(1);
    EXPECT_TRUE(Frame().Empty());
    EXPECT_TRUE(log->Errors().empty());
}

// Something a scan looks for.
class Marker : public Behaviour {};

TEST_F(DebugDrawingTest, SphereCheckerScansAtMostItsSlotsForTheKindAndDrawsItsRange) {
    auto* checker = GameObject::Create("Checker")->AddComponent<SphereChecker>();
    checker->radius = 3;
    checker->arrayLength = 4;
    checker->layerMask = LayerMask::Everything;
    auto ball = [](const Vector3& position, bool marked, int layer = 0) {
        GameObject* object = GameObject::Create("Ball");
        object->layer = layer;
        object->transform().SetPosition(position);
        object->AddComponent<SphereCollider>()->radius = 0.5f;
        // Each ball has a collider and can take up a slot, but only a marked one counts in a scan
        // for Marker.
        if (marked) object->AddComponent<Marker>();
    };
    ball({1, 0, 0}, true);
    ball({0, 1, 0}, false);
    ball({-1, 0, 0}, true);
    ball({10, 0, 0}, true);  // out of range
    StepFrames(1);
    // The array keeps its length of 4 although only three balls lie within the radius of 3. Of
    // those three, two carry a Marker and all have a SphereCollider, hence the two counts below.
    EXPECT_EQ(checker->colliders.size(), 4u);
    EXPECT_EQ(checker->Scan<Marker>().size(), 2u);
    EXPECT_EQ(checker->Scan<SphereCollider>().size(), 3u);

    // Five more balls, from z = 0 to z = 0.8, bring the number in range to eight, twice what the
    // slots can hold.
    for (int i = 0; i < 5; ++i) ball({0, 0, 0.2f * static_cast<float>(i)}, true);
    StepFrames(1);
    EXPECT_EQ(checker->Scan<SphereCollider>().size(), 4u);  // only the first slots
    EXPECT_EQ(checker->colliders.size(), 4u);

    // From here on only layer 4 is admitted. The earlier balls are on layer 0 and drop out, which
    // leaves the one added next.
    checker->SetLayerMask(LayerMask(1u << 4));
    ball({0, -1, 0}, true, 4);
    StepFrames(1);
    EXPECT_EQ(checker->Scan<Marker>().size(), 1u);
    checker->SetRadius(0.1f);
    // At a height of 20 and with a radius of 0.1 no ball is near, so hits from the earlier scans
    // must not linger in the result.
    checker->gameObject().transform().SetPosition({0, 20, 0});
    StepFrames(1);
    EXPECT_TRUE(checker->Scan<Marker>().empty());

    EXPECT_TRUE(Frame().Empty());  // no range drawn while debug is off
    checker->debug = true;
    checker->SetRadius(3);
    const GL::Buffer& drawn = Frame();
    // The range is one circle of 60 segments, like the one DrawCircle gives.
    ASSERT_EQ(drawn.lines.size(), 120u);
    for (const GL::Point& point : drawn.lines) {
        EXPECT_NEAR(point.position.y, 20, 1e-4f);  // flat: about world up
        EXPECT_NEAR(glm::length(point.position - Vector3(0, 20, 0)), 3, 1e-4f);
        EXPECT_EQ(point.color, Color::Black().ToVector());
    }
}

}  // namespace
