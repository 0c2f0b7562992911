/*
 * Runs immediate drawing and gizmos without a graphics context and checks the line and triangle
 * points left in the renderer's buffer. A Drawer component carries each test's drawing code as a
 * function; stepping a frame makes the render system call it for each enabled camera, and
 * DrawFrame hands back what was buffered. Matrix, colour and material are state shared by the GL
 * calls: they affect the vertices issued after them, and the matrix and material start afresh in
 * the next frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

// Runs a drawing function in OnRenderObject and in OnDrawGizmos.
class Drawer : public Behaviour {
public:
    // Either function may stay empty; the callback then draws nothing, though renders and seen are
    // still updated.
    std::function<void()> draw;
    std::function<void()> gizmos;
    int renders = 0;
    // The current camera at each call, in drawing order. It is not cleared between frames, so
    // indexes run on from one frame to the next.
    std::vector<Camera*> seen;

    void OnRenderObject() override {
        ++renders;
        seen.push_back(Camera::Current());
        if (draw) draw();
    }
    void OnDrawGizmos() override {
        if (gizmos) gizmos();
    }
};

// The null renderer (no GraphicsContext) still runs the immediate drawing of each camera and
// keeps what it buffered.
class ImmediateDrawingTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    }
    RenderSystem& Render() { return *engine->GetSystem<RenderSystem>(); }
    // The result refers to the renderer's own buffer, so a test reads it before stepping another
    // frame.
    const GL::Buffer& DrawFrame() {
        StepFrames(1);
        return Render().LastImmediate();
    }

    Drawer* drawer = nullptr;
};

TEST_F(ImmediateDrawingTest, EachModeBecomesSegmentsOrTriangles) {
    struct Case {
        int mode;
        int vertices;
        size_t linePoints;
        size_t trianglePoints;
    };
    // Expected sizes are points, not shapes: 8 quad vertices make 2 quads of 2 triangles each, so
    // 12 points, and a strip of 2 vertices has no triangle yet.
    const Case cases[] = {
        {GL::LINES, 5, 4, 0},             // an odd last vertex is dropped
        {GL::TRIANGLES, 7, 0, 6},         // so is an unfinished triangle
        {GL::TRIANGLE_STRIP, 22, 0, 60},  // a vision cone's strip of 11 rays: 20 triangles
        {GL::QUADS, 8, 0, 12},
        {GL::TRIANGLE_STRIP, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Captures the case by reference, so it is replaced in each pass before the frame that
        // runs it.
        drawer->draw = [&] {
            GL::Begin(c.mode);
            for (int i = 0; i < c.vertices; ++i)
                GL::Vertex3(static_cast<float>(i), static_cast<float>(i % 2), 0);
            GL::End();
        };
        const GL::Buffer& buffer = DrawFrame();
        EXPECT_EQ(buffer.lines.size(), c.linePoints) << "mode " << c.mode;
        EXPECT_EQ(buffer.triangles.size(), c.trianglePoints) << "mode " << c.mode;
    }
}

TEST_F(ImmediateDrawingTest, MatricesAndColoursApplyToLaterVertices) {
    auto material = Material::Create({1, 0.5f, 0, 0.5f});
    drawer->draw = [&] {
        GL::PushMatrix();
        // Moves by 10 along x, so the local points 0 and 1 come out at 10 and 11.
        GL::MultMatrix(glm::translate(Matrix4(1), Vector3(10, 0, 0)));
        GL::Begin(GL::LINES);
        GL::Color({0.5f, 1, 1, 1});
        GL::Vertex3(0, 0, 0);
        // Set between the two ends of one line: the vertex already issued keeps its colour, and
        // the next one gets (0.5, 1, 1, 1) x (1, 0.5, 0, 0.5) = (0.5, 0.5, 0, 0.5).
        material->SetPass(0);
        GL::Vertex3(1, 0, 0);
        GL::End();
        GL::PopMatrix();
        GL::Begin(GL::LINES);
        GL::Vertex3(0, 0, 0);
        GL::Vertex3(0, 1, 0);
        GL::End();
        GL::PushMatrix();  // left open: the next frame starts from identity again
        GL::MultMatrix(glm::translate(Matrix4(1), Vector3(0, 5, 0)));
    };
    const GL::Buffer& buffer = DrawFrame();
    ASSERT_EQ(buffer.lines.size(), 4u);
    EXPECT_EQ(buffer.lines[0].position, Vector3(10, 0, 0));
    EXPECT_EQ(buffer.lines[0].color, Vector4(0.5f, 1, 1, 1));
    EXPECT_EQ(buffer.lines[1].position, Vector3(11, 0, 0));
    EXPECT_EQ(buffer.lines[1].color, Vector4(0.5f, 0.5f, 0, 0.5f)) << "GL colour times material colour";
    EXPECT_EQ(buffer.lines[2].position, Vector3(0, 0, 0)) << "popped back to identity";

    const GL::Buffer& next = DrawFrame();
    ASSERT_EQ(next.lines.size(), 4u);
    // Had the matrix left open survived, this point would be at (10, 5, 0).
    EXPECT_EQ(next.lines[0].position, Vector3(10, 0, 0));
    EXPECT_EQ(next.lines[0].color, Vector4(0.5f, 1, 1, 1)) << "the material of last frame is gone";
}

TEST_F(ImmediateDrawingTest, RunsOncePerEnabledCameraAndNotWithoutOne) {
    StepFrames(1);
    EXPECT_EQ(drawer->renders, 1);
    GameObject* second = GameObject::Create("Second Camera");
    auto* secondCamera = second->AddComponent<Camera>();
    // The lower depth puts this camera ahead of the main one, although it was created later.
    secondCamera->depth = -1;
    StepFrames(1);
    // One call from the first frame and two from the second, one for each camera.
    EXPECT_EQ(drawer->renders, 3);
    ASSERT_EQ(drawer->seen.size(), 3u);
    EXPECT_EQ(drawer->seen[1], secondCamera) << "cameras render by depth and each is the current one";
    EXPECT_EQ(drawer->seen[2], Camera::Main());
    EXPECT_EQ(Camera::Current(), nullptr) << "outside the drawing there is none";
    for (Camera* camera : Camera::AllCameras()) camera->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(drawer->renders, 3);
}

TEST_F(ImmediateDrawingTest, GizmosDrawOnlyWhenAskedFor) {
    // The checks below rely on this order: the cube's 12 edges fill points 0 to 23 and the line
    // adds 24 and 25, while the sphere goes to the triangles.
    drawer->gizmos = [] {
        Gizmos::color = Color::Red();
        Gizmos::DrawWireCube(Vector3(0), Vector3(2));
        Gizmos::DrawLine(Vector3(0), Vector3(0, 3, 0));
        Gizmos::DrawSphere(Vector3(0), 0.5f);
    };
    // This drawer has no function for OnRenderObject, so an empty buffer means that the gizmos
    // were left out.
    EXPECT_TRUE(DrawFrame().Empty());

    Render().showGizmos = true;
    const GL::Buffer& buffer = DrawFrame();
    EXPECT_EQ(buffer.lines.size(), 2u * (12 + 1));
    EXPECT_FALSE(buffer.triangles.empty());
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(buffer.lines[i].color, Color::Red().ToVector());
        // A box of size 2 about the origin has its corners at plus or minus 1 on each axis, so the
        // absolute position is (1, 1, 1) for each edge end.
        EXPECT_EQ(glm::abs(buffer.lines[i].position), Vector3(1)) << "a corner of the box";
    }
    EXPECT_EQ(buffer.lines.back().position, Vector3(0, 3, 0));
}

TEST_F(ImmediateDrawingTest, AFailingDrawerIsLoggedAndTheOthersStillDraw) {
    // The exception leaves the callback, so the render system has to catch it for each component;
    // otherwise the second drawer's two points would be lost.
    drawer->draw = [] { throw MissingReferenceError("missing reference to Material"); };
    auto* other = GameObject::Create("Other")->AddComponent<Drawer>();
    other->draw = [] {
        GL::Begin(GL::LINES);
        GL::Vertex3(0, 0, 0);
        GL::Vertex3(1, 0, 0);
        GL::End();
    };
    EXPECT_EQ(DrawFrame().lines.size(), 2u);
    EXPECT_TRUE(log->Contains("OnRenderObject"));
}

TEST_F(ImmediateDrawingTest, ScreenshotWithoutGraphicsIsALoggedSkip) {
    ScreenCapture::CaptureScreenshot((dataDir / "shot.png").string(), 2);
    StepFrames(2);
    // Two frames are stepped but one line is expected: the request is dropped after the first
    // report, not tried again.
    EXPECT_EQ(log->Count("skipped"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "shot.png"));
}

}  // namespace
}  // namespace hh::test
