/*
 * Exercises the inspector overlay on a small scene, first by comparing rendered pixels and then by
 * counting the lines and triangles it draws into the renderer's immediate buffer. Building the
 * scene and attaching the inspector are separate steps, so the pixel test can capture a frame
 * without the inspector as its baseline. The later tests check that pausing, single steps and the
 * time scale act on the global clock, and that frame timings arrive per phase.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/inspector/Inspector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/RenderTestSupport.h"

namespace {

using namespace hh;

// A camera looking at a cube standing on a floor, and the inspector attached to the renderer.
class InspectorTest : public test::RenderWorld {
protected:
    void BuildScene() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>()->backgroundColor = {0.9f, 0.9f, 0.9f, 1};
        camera->transform().SetPosition({0, 2, -6});
        cube = GameObject::Create("Cube");
        cube->AddComponent<MeshRenderer>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        cube->AddComponent<BoxCollider>();
        // A unit cube centred at y = 0.5 spans 0 to 1. The floor is 0.1 thick and centred at
        // -0.05, so its top is at 0 and the two touch.
        cube->transform().SetPosition({0, 0.5f, 0});
        // Has a collider but no renderer: it counts for the collider and navigation overlays
        // without appearing in the picture.
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<BoxCollider>();
        floor->transform().SetPosition({0, -0.05f, 0});
        floor->transform().SetLocalScale({6, 0.1f, 6});
    }
    void AttachInspector() {
        inspector = &engine->AddSystem<Inspector>();
        inspector->Attach(Render());
    }
    // Segments and triangles of the last frame's immediate drawing.
    std::pair<size_t, size_t> Immediate() {
        // A frame has to run first, since the buffer describes the last one drawn and would not
        // yet reflect a switch just changed.
        StepFrames(1);
        const GL::Buffer& drawn = Render().LastImmediate();
        // Points are stored flat, two for a segment and three for a triangle.
        return {drawn.lines.size() / 2, drawn.triangles.size() / 3};
    }

    GameObject* cube = nullptr;
    Inspector* inspector = nullptr;
};

// Share of the pixels in rows [from, to) (counted from the bottom) that differ between frames.
float Changed(const PixelImage& a, const PixelImage& b, int from, int to) {
    // The range must contain at least one row, because the pixel count is the divisor. Both images
    // must be the same size, since the loop takes its width from the first.
    int changed = 0, all = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < a.width; ++x, ++all) {
            Color p = a.At(x, y), q = b.At(x, y);
            // The channel differences are summed before the test, so 0.01 in each of three
            // channels gives 0.03 and counts as changed. Alpha is ignored.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.02f ? 1 : 0;
        }
    }
    return static_cast<float>(changed) / static_cast<float>(all);
}

TEST_F(InspectorTest, PanelsDrawOverTheFrameOnlyWhileOpen) {
    StartGpu(GraphicsContext::Api::OpenGL33, 270, 480);
    if (!context) GTEST_FAIL() << "no offscreen GL context";
    BuildScene();
    PixelImage plain = Frame();
    AttachInspector();
    PixelImage closed = Frame();
    EXPECT_EQ(Changed(plain, closed, 0, plain.height), 0) << "a closed inspector draws nothing";

    inspector->SetOpen(true);
    PixelImage open = Frame();
    // At a height of 480 the checks cover rows 420 to 480 for the toolbar, 240 to 384 for the
    // panels and 0 to 96 for the clear part.
    int h = open.height;
    EXPECT_GT(Changed(plain, open, h - h / 8, h), 0.8f) << "the toolbar covers the top";
    EXPECT_GT(Changed(plain, open, h / 2, h - h / 5), 0.5f) << "hierarchy and components below it";
    EXPECT_EQ(Changed(plain, open, 0, h / 5), 0) << "the bottom of the view stays clear";
}

TEST_F(InspectorTest, DebugDrawingShowsWhatIsSwitchedOn) {
    BuildScene();
    AttachInspector();
    auto [lines, triangles] = Immediate();
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(triangles, 0u);

    inspector->Overlays().colliders = true;
    auto [colliderLines, none] = Immediate();
    EXPECT_GE(colliderLines, 24u) << "two boxes of 12 edges";
    EXPECT_EQ(none, 0u);

    inspector->Overlays().colliders = false;
    inspector->Overlays().navigationGrid = true;
    auto [gridLines, cells] = Immediate();
    EXPECT_EQ(gridLines, 0u);
    EXPECT_GT(cells, 100u) << "two triangles per walkable cell of the floor";

    inspector->Overlays().navigationGrid = false;
    inspector->Select(cube);
    EXPECT_EQ(Immediate().first, 0u) << "the outline waits for the overlay to open";
    inspector->SetOpen(true);
    StepFrames(1);
    const GL::Buffer& outline = Render().LastImmediate();
    // Counts points here, not segments: 12 edges drawn twice make 24 segments, hence 48 points.
    ASSERT_EQ(outline.lines.size(), 2u * 24u) << "the cube's bounds, drawn twice";
    for (const GL::Point& point : outline.lines) {
        // Every corner lies at x = -0.5 or 0.5 and at y = 0 or 1, so both distances from the
        // centre are 0.5.
        EXPECT_NEAR(std::abs(point.position.x), 0.5f, 0.02f);
        EXPECT_NEAR(std::abs(point.position.y - 0.5f), 0.5f, 0.02f);
    }
}

TEST_F(InspectorTest, PauseStopsGameTimeAndAStepRunsOneFrame) {
    BuildScene();
    AttachInspector();
    PlayControl& play = inspector->Play();
    Time::timeScale = 0.5f;
    play.SetPaused(true);
    double at = Time::time;
    StepFrames(5);
    EXPECT_EQ(Time::time, at);
    // Pausing sets the global scale to 0, so the control keeps the chosen 0.5 apart and reports
    // that.
    EXPECT_EQ(play.TimeScale(), 0.5f);

    play.StepOneFrame();
    // Three frames run but game time may advance in just one of them, which shows that the pause
    // takes hold again after the step.
    StepFrames(3);
    EXPECT_NEAR(Time::time - at, frameTime * 0.5f, 1e-6) << "one frame at the chosen scale";

    play.SetTimeScale(2);
    EXPECT_EQ(Time::timeScale, 0) << "still paused";
    play.SetPaused(false);
    EXPECT_EQ(Time::timeScale, 2);
}

TEST_F(InspectorTest, FrameTimesArriveByPhaseEachFrame) {
    BuildScene();
    AttachInspector();
    StepFrames(10);
    const FrameTimes& times = inspector->Times();
    ASSERT_EQ(times.Count(), 10u);
    EXPECT_GT(times.Mean(FramePhase::Update), 0);
    EXPECT_GT(times.Mean(FramePhase::Physics), 0) << "fixed steps ran";
    EXPECT_GT(times.Mean(FramePhase::Render), 0);
    // Real timings vary by machine, so only their order is checked: the maximum cannot be below
    // the median.
    EXPECT_GE(times.Percentile(1), times.Percentile(0.5));
}

}  // namespace
