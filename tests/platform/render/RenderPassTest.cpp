/*
 * Draws small scenes into an image and checks chosen pixels and the renderer's counters, running
 * each test once per graphics API. A test places its shapes, calls Frame to render and read back
 * the picture, and looks up world points with PixelAt, which goes through the fixture's camera.
 * That camera is therefore part of the measurement: a test that moves it does so before it draws
 * or probes. Several tests change one setting and draw again, so the earlier image is the
 * reference for the later one.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DiscShape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexBuffer.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/RenderTestSupport.h"

namespace hh::test {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A camera at (0, 0, -5) looking along +Z over a black background, 200 x 200 pixels, in a GL 3.3
// core or a GLES 3.0 context.
class RenderPassTest : public RenderWorld, public ::testing::WithParamInterface<GraphicsContext::Api> {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        StartGpu(GetParam(), 200, 200);
        // Without a context the camera pointer stays null, and the test body is not run.
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine";
        GameObject* object = GameObject::Create("Main Camera");
        object->tag = "MainCamera";
        object->transform().SetPosition({0, 0, -5});
        camera = object->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }

    // Each call creates its own material, so one shape's colour and transparency do not touch
    // another's. A test that wants a shared material assigns one renderer's list to the other.
    MeshRenderer& Shape(PrimitiveType type, const Vector3& position, const Color& color,
                        bool transparent = false) {
        GameObject* object = GameObject::Create("Shape");
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Primitive(type);
        renderer->materials = {Material::Create(color)};
        renderer->materials[0]->transparent = transparent;
        return *renderer;
    }
    // Reads whatever is nearest to the camera at that pixel, which need not be the given point.
    // Probes therefore lie on front faces: for a unit cube at the origin, (0, 0, -0.5). The image
    // counts rows as the screen point does, so y is not flipped; fractions of a pixel are cut off.
    Color PixelAt(const PixelImage& image, const Vector3& world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Camera* camera = nullptr;
};

TEST_P(RenderPassTest, EmissionTintAddsToTheLitColourAndBlackLeavesItAlone) {
    MeshRenderer& plain = Shape(PrimitiveType::Cube, {-1, 0, 0}, {0.5f, 0.3f, 0.3f, 1});
    MeshRenderer& tinted = Shape(PrimitiveType::Cube, {1, 0, 0}, {0.5f, 0.3f, 0.3f, 1});
    // Both cubes now hold one material, so a tint written into the material instead of the
    // renderer would show on the left cube too.
    tinted.materials = plain.materials;
    MaterialPropertyBlock block;
    // A black tint adds nothing, which gives a reference picture with the override already in
    // place.
    block.SetColor("_ShnColor", {0, 0, 0, 1});
    tinted.SetPropertyBlock(block);
    PixelImage normal = Frame();
    Color left = PixelAt(normal, {-1, 0, -0.5f}), right = PixelAt(normal, {1, 0, -0.5f});
    EXPECT_EQ(left, right);

    block.SetColor("_ShnColor", {0, 0.5f, 0, 1});
    tinted.SetPropertyBlock(block);
    PixelImage green = Frame();
    Color glowing = PixelAt(green, {1, 0, -0.5f});
    // The tint is added after lighting, so green rises by the full 0.5. The base green of 0.3
    // leaves room below 1, so the sum is not cut off.
    EXPECT_NEAR(glowing.g - right.g, 0.5f, 0.02f);
    EXPECT_NEAR(glowing.r, right.r, 0.01f);
    EXPECT_EQ(PixelAt(green, {-1, 0, -0.5f}), left) << "the block belongs to one renderer";
    EXPECT_EQ(plain.SharedMaterial()->emission, Color::Black()) << "the material is not changed";

    tinted.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(PixelAt(Frame(), {1, 0, -0.5f}), right) << "an empty block removes the overrides";
}

// With the sun off, a white ball shows the sky's ambient on top, the ground's underneath and
// their mean on its side.
TEST_P(RenderPassTest, AmbientBlendsFromTheGroundBelowToTheSkyAbove) {
    MeshRenderer& ball = Shape(PrimitiveType::Sphere, {0, 0, 0}, Color::White());
    // Scales the sphere to radius 1, so that a point on its surface is also the normal there.
    ball.transform().SetLocalScale(Vector3(2));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 0;
    sun->skyAmbient = {0.6f, 0.2f, 0.2f, 1};
    sun->groundAmbient = {0.2f, 0.2f, 0.6f, 1};
    PixelImage image = Frame();
    struct Case {
        Vector3 surface;
        Color expected;  // the blend at the surface's normal
    };
    // The sky's share is (y + 1) / 2. At y = 0.9 it is 0.95, so red is 0.2 + 0.4 x 0.95 = 0.58 and
    // blue is 0.6 - 0.4 x 0.95 = 0.22; at y = 0 the share is a half and both are 0.4.
    const Case cases[] = {{{0, 0.9f, -0.436f}, {0.58f, 0.2f, 0.22f, 1}},
                          {{0, -0.9f, -0.436f}, {0.22f, 0.2f, 0.58f, 1}},
                          {{0, 0, -1}, {0.4f, 0.2f, 0.4f, 1}}};
    for (const Case& c : cases) {
        Color seen = PixelAt(image, c.surface);
        EXPECT_NEAR(seen.r, c.expected.r, 0.04f) << "at y " << c.surface.y;
        EXPECT_NEAR(seen.g, c.expected.g, 0.04f) << "at y " << c.surface.y;
        EXPECT_NEAR(seen.b, c.expected.b, 0.04f) << "at y " << c.surface.y;
    }
}

TEST_P(RenderPassTest, ShadowCastingFollowsEachRenderersMode) {
    camera->transform().SetPosition({0, 4, -4});
    camera->transform().LookAt(Vector3(0));
    Shape(PrimitiveType::Plane, {0, 0, 0}, Color::White());
    MeshRenderer& cube = Shape(PrimitiveType::Cube, {0, 1.5f, 0}, Color::Red());
    cube.transform().SetLocalScale(Vector3(1.5f));
    GameObject* sun = GameObject::Create("Sun");
    // The light falls at 45 degrees towards +x, so a point 1.5 above the floor is shadowed 1.5
    // further along x: the cube's centre lands on (1.5, 0, 0).
    sun->transform().SetForward({1, -1, 0});
    sun->AddComponent<Light>();
    // The cube's shadow falls along +x, clear of the cube as the camera sees it.
    const Vector3 underCube{1.5f, 0, 0};
    // Lies on the side the light comes from, so the cube does not shade it in any mode.
    const Vector3 open{-2.5f, 0, -1};
    struct Case {
        ShadowCastingMode mode;
        bool shadow;
        bool cubeVisible;
    };
    const Case cases[] = {{ShadowCastingMode::On, true, true},
                          {ShadowCastingMode::Off, false, true},
                          {ShadowCastingMode::ShadowsOnly, true, false}};
    for (const Case& c : cases) {
        cube.shadowCastingMode = c.mode;
        PixelImage image = Frame();
        float floor = Luminance(PixelAt(image, open));
        float below = Luminance(PixelAt(image, underCube));
        // Compared with the open floor of the same frame, because a shadow dims the floor without
        // making it black and the floor's own brightness is not fixed here.
        EXPECT_EQ(below < 0.8f * floor, c.shadow) << "mode " << static_cast<int>(c.mode);
        // Green tells the cases apart: the red cube has almost none, while without the cube the
        // same pixel shows the white floor behind it, near z 1.2 and outside the shadow.
        EXPECT_EQ(PixelAt(image, {0, 1.5f, -0.75f}).g < 0.2f, c.cubeVisible)
            << "mode " << static_cast<int>(c.mode);
    }
}

// A character is a dozen one-part models of a few shapes; drawn as their shapes' instances they
// take one call per shape in each pass and look as their merged meshes do, mirrored parts too.
TEST_P(RenderPassTest, OnePartModelsShareTheirShapesCallAndLookAsTheirMergedMeshes) {
    camera->transform().SetPosition({0, 4, -4});
    camera->transform().LookAt(Vector3(0));
    Shape(PrimitiveType::Plane, {0, 0, 0}, Color::White());
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetForward({1, -1, 0.5f});
    sun->AddComponent<Light>();
    // The three capsules can share one call. The last cube's negative x size mirrors it, which
    // reverses the winding of its triangles, so it does not join the plain cube.
    const ModelPart parts[] = {
        {PrimitiveType::Capsule, {0.3f, 1, 0.3f}, {0, 0.5f, 0}, {0, 0, 30}, Color::Red()},
        {PrimitiveType::Capsule, {0.4f, 0.8f, 0.4f}, {0, 0.4f, 0}, {20, 0, 0}, Color::Green()},
        {PrimitiveType::Capsule, {0.2f, 1.2f, 0.2f}, {0.1f, 0.6f, 0}, Vector3(0), Color::Blue()},
        {PrimitiveType::Cube, {0.5f, 0.3f, 0.4f}, {0, 0.15f, 0}, {0, 45, 0}, {1, 1, 0, 1}},
        {PrimitiveType::Cube, {-0.5f, 0.6f, 0.4f}, {0, 0.3f, 0}, {0, 10, 0}, {0, 1, 1, 1}},
    };
    std::vector<std::pair<MeshRenderer*, std::shared_ptr<Model>>> pieces;
    for (size_t i = 0; i < std::size(parts); ++i) {
        auto model = std::make_shared<Model>();
        model->parts = {parts[i]};
        MeshRenderer& renderer =
            Shape(PrimitiveType::Cube, {static_cast<float>(i) - 2, 0, 0}, Color::White());
        // Turns each piece by a different angle, from 0 to 100 degrees, so that an instance drawn
        // with another one's transform would show in the picture.
        renderer.transform().SetEulerAngles({0, 25.0f * static_cast<float>(i), 0});
        pieces.emplace_back(&renderer, model);
    }

    // The first picture uses one merged mesh per piece and no model: with the floor that is 6
    // calls in the shadow pass and 6 in the colour pass, 12 in all.
    for (auto& [renderer, model] : pieces) renderer->mesh = Mesh::FromModel(*model);
    PixelImage merged = Frame();
    // Copied as a number before the next Frame, whose figures replace these.
    const int mergedCalls = Render().Stats().drawCalls;
    // The merged mesh stays assigned; the fall from 12 calls to 8 shows that a model is preferred
    // over it.
    for (auto& [renderer, model] : pieces) renderer->model = model;
    PixelImage instanced = Frame();
    const RenderStats& stats = Render().Stats();

    // The floor, the capsules, the cubes and the mirrored cube (its own merged mesh), in each pass.
    EXPECT_EQ(stats.shadowDrawCalls, 4);
    EXPECT_EQ(stats.drawCalls, 8);
    EXPECT_EQ(mergedCalls, 12);
    // The loop indexes both images by the size of one, so they have to match first.
    ASSERT_EQ(instanced.rgba.size(), merged.rgba.size());
    // Counts bytes, not pixels: one differs when it is off by more than 12 out of 255, and 8 of
    // the 160,000 may.
    int differing = 0;
    for (size_t i = 0; i < merged.rgba.size(); ++i)
        differing += std::abs(merged.rgba[i] - instanced.rgba[i]) > 12;
    EXPECT_LE(differing, 8) << "only rounding at an edge may differ";
    EXPECT_GT(PixelAt(instanced, {-2, 0.5f, -0.2f}).r, 0.3f) << "the red capsule is drawn where it stands";
}

TEST_P(RenderPassTest, TransparentSurfacesBlendFarthestFirst) {
    // Added nearest first: drawing in list order would put the far red quad on top.
    Shape(PrimitiveType::Quad, {0, 0, -1}, {0, 0, 1, 0.5f}, true).transform().SetLocalScale(Vector3(2));
    Shape(PrimitiveType::Quad, {0, 0, 1}, {1, 0, 0, 0.5f}, true).transform().SetLocalScale(Vector3(2));
    // Before lighting, the far red gives 0.5 over black and the near blue halves it to 0.25 while
    // adding 0.5 of its own. In the opposite order the two amounts would be swapped.
    Color mixed = PixelAt(Frame(), {0, 0, 0});
    EXPECT_GT(mixed.b, mixed.r + 0.1f);
    EXPECT_GT(mixed.r, 0.1f) << "the far quad shows through the near one";
}

TEST_P(RenderPassTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MeshRenderer& cube = Shape(PrimitiveType::Cube, {0, 0, 0}, Color::White());
    EXPECT_GT(Luminance(PixelAt(Frame(), {0, 0, -0.5f})), 0.3f);
    cube.SetEnabled(false);
    EXPECT_EQ(PixelAt(Frame(), {0, 0, -0.5f}), Color::Black());
    // Enabled again first, so that the black pixel below is due to the inactive object alone.
    cube.SetEnabled(true);
    cube.gameObject().SetActive(false);
    EXPECT_EQ(PixelAt(Frame(), {0, 0, -0.5f}), Color::Black());
}

TEST_P(RenderPassTest, OnlyWhatLiesWhollyOutsideTheViewIsCulled) {
    // Its centre is far off to the right, but its left end reaches the middle of the view.
    MeshRenderer& beam = Shape(PrimitiveType::Cube, {6, 0, 0}, Color::White());
    // A length of 12 about x = 6 reaches from 0 to 12, so culling by the centre alone would
    // wrongly drop the beam.
    beam.transform().SetLocalScale({12, 0.5f, 0.5f});
    Shape(PrimitiveType::Cube, {0, 0, -8}, Color::White());  // behind the camera
    Shape(PrimitiveType::Cube, {0, 30, 0}, Color::White());  // above the view
    PixelImage image = Frame();
    EXPECT_GT(Luminance(PixelAt(image, {0.5f, 0, -0.25f})), 0.3f);
    // The counters split the three cubes: the two out of view are culled, and the beam is the one
    // opaque draw.
    EXPECT_EQ(Render().Stats().culled, 2);
    EXPECT_EQ(Render().Stats().opaque, 1);
}

TEST_P(RenderPassTest, LineRendererDrawsABandOfItsWidthAlongItsPoints) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    // With a width of 0.3 the band covers y from -1.15 to -0.85, so the probes at -1.3 and 0 miss
    // it.
    line->positions = {{-2, -1, 0}, {2, -1, 0}};
    line->width = 0.3f;
    line->color = Color::Green();
    PixelImage image = Frame();
    // The line's colour reaches the image without lighting, which is why an exact comparison
    // holds.
    EXPECT_EQ(PixelAt(image, {0, -1, 0}), Color::Green());
    EXPECT_EQ(PixelAt(image, {0, -1.3f, 0}), Color::Black());
    EXPECT_EQ(PixelAt(image, {0, 0, 0}), Color::Black());

    // The band now runs from (-2, -1) to (2, 1) and so crosses the origin.
    line->SetPosition(1, {2, 1, 0});
    EXPECT_EQ(PixelAt(Frame(), {0, 0, 0}), Color::Green()) << "a moved end moves the band";
    // Two points have the indexes 0 and 1, so this one is out of range and is reported in the log.
    line->SetPosition(2, {0, 0, 0});
    EXPECT_TRUE(log->Contains("index 2"));
    line->SetPositionCount(1);
    EXPECT_EQ(PixelAt(Frame(), {0, 0, 0}), Color::Black()) << "one point draws nothing";
}

TEST_P(RenderPassTest, DiscCoversItsAnglesAndRingsLeaveTheCentreOpen) {
    auto* disc = GameObject::Create("Disc")->AddComponent<DiscShape>();
    disc->color = Color::White();
    struct Case {
        DiscShape::Type type;
        float start, end;
        Vector3 inside, outside;
    };
    // Angles run from +x towards +y, so 0 to pi is the upper half and -pi/2 to pi/2 the right
    // half. A negative start works too: -2 pi to 0 is a full turn, and its outside probe at 1.2
    // lies beyond the radius. The last range is empty and must draw nothing.
    const Case cases[] = {
        {DiscShape::Type::Disc, 0, pi, {0, 0.6f, 0}, {0, -0.6f, 0}},
        {DiscShape::Type::Disc, -pi / 2, pi / 2, {0.6f, 0, 0}, {-0.6f, 0, 0}},
        {DiscShape::Type::Disc, -2 * pi, 0, {0, -0.6f, 0}, {0, 1.2f, 0}},
        {DiscShape::Type::Ring, 0, 2 * pi, {0, -1, 0}, {0, 0, 0}},
        {DiscShape::Type::Disc, 1, 1, {2, 2, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        disc->discType = c.type;
        disc->angRadiansStart = c.start;
        disc->angRadiansEnd = c.end;
        PixelImage image = Frame();
        // An empty range has no inside, so that case's first probe is only a placeholder.
        if (c.start != c.end) {
            EXPECT_EQ(PixelAt(image, c.inside), Color::White()) << c.start << ".." << c.end;
        }
        EXPECT_EQ(PixelAt(image, c.outside), Color::Black()) << c.start << ".." << c.end;
    }
    // The loop's last case left the type at Disc, so this is a full disc, and white at half alpha
    // over black gives 0.5.
    disc->angRadiansStart = 0;
    disc->angRadiansEnd = 2 * pi;
    disc->color = {1, 1, 1, 0.5f};
    EXPECT_NEAR(PixelAt(Frame(), {0, 0.5f, 0}).r, 0.5f, 0.02f) << "the colour's alpha fades it";
}

TEST_P(RenderPassTest, ParticlesShowAsSoftSpritesOfTheirStartColourAndSize) {
    auto* particles = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSpeed = 0;
    particles->shapeRadius = 0;
    // With no rate, speed or spread, particles come from the burst alone: five sprites stacked on
    // the origin, which makes the soft centre nearly opaque and keeps the edge where the start
    // size puts it.
    particles->emissionRate = 0;
    particles->burstCount = 5;
    particles->startSize = 1;
    particles->startColor = {1, 0, 1, 1};
    // Nothing may show before Play, since playing on awake is switched off.
    EXPECT_EQ(PixelAt(Frame(), {0, 0, 0}), Color::Black());
    particles->Play();
    PixelImage image = Frame();
    Color center = PixelAt(image, {0, 0, 0});
    EXPECT_GT(center.r, 0.9f);
    EXPECT_LT(center.g, 0.1f);
    EXPECT_EQ(PixelAt(image, {0.6f, 0, 0}), Color::Black()) << "half the start size away";

    // The sprites are rebuilt every drawn frame in the lists of the frames before.
    StepFrames(1);
    // Created after the warm-up frame, so the count covers only the five frames below, which have
    // to reuse the lists' existing capacity.
    test::AllocationCount count;
    StepFrames(5);
    EXPECT_EQ(count.Count(), 0);
}

TEST_P(RenderPassTest, ScreenshotsAreWrittenAtTheAskedMultipleOfTheScreen) {
    Shape(PrimitiveType::Cube, {0, 1, 0}, Color::Red());
    // The test itself does not create the "shots" folder, so the load below also depends on the
    // capture making it.
    std::string path = (dataDir / "shots" / "big.png").string();
    ScreenCapture::CaptureScreenshot(path, 2);
    StepFrames(1);
    int width = 0, height = 0, channels = 0;
    // Asks for four channels whatever the file holds, because the index below steps by 4 bytes a
    // pixel. The pixels belong to stb_image and go back through stbi_image_free.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 400);
    // The file's first row is the top of the screen, where the raised cube is.
    int cubeRow = 400 - 2 * static_cast<int>(camera->WorldToScreenPoint({0, 1, -0.5f}).y);
    // Reads the red byte in column 200, the middle of a row.
    auto red = [&](int row) { return pixels[(row * 400 + 200) * 4]; };
    EXPECT_GT(red(cubeRow), 100);
    // The mirrored row is background. If the file were written upside down, these two readings
    // would change places.
    EXPECT_EQ(red(400 - cubeRow), 0);
    stbi_image_free(pixels);
    EXPECT_EQ(Frame().width, 200) << "the frames after it are screen-sized again";
}

// Runs the whole suite for both APIs. The generator's names become part of the test names, so they
// must differ and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Api, RenderPassTest,
                         ::testing::Values(GraphicsContext::Api::OpenGL33, GraphicsContext::Api::OpenGLES30),
                         [](const auto& param) {
                             return param.param == GraphicsContext::Api::OpenGL33 ? "GL33" : "GLES30";
                         });

}  // namespace
}  // namespace hh::test
