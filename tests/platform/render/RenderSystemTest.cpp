/*
 * Renders a small lit scene offscreen and checks single pixels of the result, once for each of two
 * graphics APIs. The fixture builds camera, sun, floor and cube; each test adds its own shapes or
 * overlays, calls Frame() and samples the returned image. World points are turned into pixels
 * through the same camera that drew them, so expectations can be written in scene coordinates. The
 * checks use wide colour ranges where lighting is involved and exact colours where an overlay or
 * the background decides the pixel.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexBuffer.h"
#include "tests/support/RenderTestSupport.h"

namespace hh::test {
namespace {

// Draws a yellow fan as a triangle strip (centre, rim, centre, rim...) through a material pass.
class FanDrawer : public Behaviour {
public:
    Vector3 center{0.9f, 1.5f, -2.5f};
    std::shared_ptr<Material> material = Material::Create(Color::Yellow(), "Fan");

    void OnRenderObject() override {
        material->SetPass(0);
        GL::Begin(GL::TRIANGLE_STRIP);
        // Nine rim points run from -60 to +60 degrees in steps of 15, with 0 pointing straight up.
        // Repeating the centre gives 18 vertices and so 16 strip triangles: those of the form
        // centre, rim, centre have no area, and the other eight are the visible slices.
        for (int i = 0; i <= 8; ++i) {
            float angle = (-60.0f + 15.0f * static_cast<float>(i)) * math::Deg2Rad;
            GL::Vertex(center);
            GL::Vertex(center + Vector3(std::sin(angle), std::cos(angle), 0) * 0.6f);
        }
        GL::End();
    }
};

MeshRenderer& AddShape(const std::string& name, PrimitiveType type, const Vector3& position,
                       const Color& color, bool transparent = false) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Primitive(type);
    auto material = Material::Create(color, name);
    material->transparent = transparent;
    renderer->materials = {material};
    return *renderer;
}

class RenderSceneTest : public RenderWorld, public ::testing::WithParamInterface<GraphicsContext::Api> {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        StartGpu(GetParam());
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests may
        // dereference context without checking it.
        if (!context) GTEST_SKIP() << "no offscreen GL context of this kind on this machine";
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition({0, 3, -6});
        // LookAt depends on where the camera stands, so the position has to be set first.
        cameraObject->transform().LookAt(Vector3(0, 0.5f, 0));
        camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetForward(Vector3(1, -1, 1));
        sun->AddComponent<Light>()->shadowStrength = 0.8f;
        AddShape("Floor", PrimitiveType::Plane, {0, 0, 0}, Color::White());
        AddShape("Cube", PrimitiveType::Cube, {0, 0.5f, 0}, Color::Red());
    }

    Color PixelAt(const PixelImage& image, const Vector3& world) {
        // The cast drops the fraction to pick a pixel. The point must lie in front of the camera,
        // inside the frame and not behind another shape, or the sample shows something else.
        Vector3 screen = camera->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Camera* camera = nullptr;
};

TEST_P(RenderSceneTest, LitShadowedBlendedAndImmediateGeometryLandWhereTheyAre) {
    MeshRenderer& glass = AddShape("Glass", PrimitiveType::Quad, {-0.9f, 1.3f, -2.5f}, {0, 0, 1, 0.5f}, true);
    glass.transform().SetLocalScale(Vector3(0.9f));
    // The pane must not darken the floor, since the brightness of two floor samples is compared
    // below.
    glass.shadowCastingMode = ShadowCastingMode::Off;
    GameObject::Create("Fan")->AddComponent<FanDrawer>();

    PixelImage image = Frame();
    ASSERT_FALSE(image.Empty());
    if (std::getenv("HH_TEST_SHOTS"))
        image.WritePng(std::string(std::getenv("HH_TEST_SHOTS")) + "/scene.png");

    // This is the middle of the cube face that looks towards the camera, and the sun reaches it
    // too.
    Color cube = PixelAt(image, {0, 0.5f, -0.5f});
    EXPECT_GT(cube.r, 0.5f);
    EXPECT_LT(cube.g, 0.15f);
    EXPECT_LT(cube.b, 0.15f);

    // The light falls along (1, -1, 1): the cube shades the floor beyond it on +x, +z.
    Color shadowed = PixelAt(image, {0.9f, 0, 0.9f});
    // Going from (0.9, 0, 0.9) back towards the sun passes (0.25, 0.65, 0.25), which is inside the
    // cube. From (-0.4, 0, -1.5) the same direction leads away from it.
    Color lit = PixelAt(image, {-0.4f, 0, -1.5f});
    EXPECT_GT(Luminance(lit), 0.6f);
    EXPECT_LT(Luminance(shadowed), 0.75f * Luminance(lit));

    // Half-transparent blue over the white floor: neither pure blue nor the floor.
    Color glassPixel = PixelAt(image, {-0.9f, 1.3f, -2.5f});
    // At alpha 0.5 about half the floor's red remains: a floor value of 0.8 leaves 0.4, while the
    // pane adds to blue only.
    EXPECT_GT(glassPixel.b, glassPixel.r + 0.25f);
    EXPECT_GT(glassPixel.r, 0.15f) << "the floor shows through";
    EXPECT_LT(glassPixel.r, 0.7f);

    // This point is 0.35 above the fan's centre, well within its 0.6 radius.
    Color fan = PixelAt(image, {0.9f, 1.85f, -2.5f});
    EXPECT_GT(fan.r, 0.85f);
    EXPECT_GT(fan.g, 0.8f);
    EXPECT_LT(fan.b, 0.25f);
}

// A screen-space rectangle in pixels, drawn with the helpers a UI would use.
class RectPass {
public:
    explicit RectPass(const GraphicsContext& context)
        : program(ShaderProgram::Create("test rect", context.ShaderHeader(), R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uTarget;
void main() {
    gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)",
                                        R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)")),
          quad({{0, 2, 0}}, sizeof(Vector2)) {
        // Both triangles share the diagonal from the low corner to the high one.
        quad.SetIndices({0, 1, 2, 0, 2, 3});
    }

    // Low and high are fractions of the target, scaled to pixels here and mapped to clip space by
    // the shader. On a target 800 wide, 0.5 becomes 400 and then 400 / 800 * 2 - 1 = 0, the
    // middle.
    void Draw(const OverlayTarget& target, Vector2 low, Vector2 high, const Color& color) {
        std::vector<Vector2> corners = {low, {high.x, low.y}, high, {low.x, high.y}};
        for (Vector2& corner : corners) corner *= Vector2(target.width, target.height);
        quad.SetVertices(corners);
        program->Use();
        program->Set("uTarget", Vector2(target.width, target.height));
        program->Set("uColor", color);
        quad.Draw(VertexBuffer::Primitive::Triangles);
    }

    std::unique_ptr<ShaderProgram> program;
    VertexBuffer quad;
};

TEST_P(RenderSceneTest, OverlaysDrawOverTheSceneInTheirOrder) {
    RectPass rect(*context);
    ASSERT_TRUE(rect.program);
    OverlayTarget seen;
    // The higher order is registered first, so drawing in registration order would fail: green
    // over red would leave (0.5, 0.5, 0) at the shared corner. The callbacks hold references to
    // locals, so frames may be rendered only while those live.
    Render().AddOverlay(20, [&](const OverlayTarget& target) {
        seen = target;
        rect.Draw(target, {0, 0}, {1, 0.25f}, Color::Red());
    });
    int green = Render().AddOverlay(10, [&](const OverlayTarget& target) {
        rect.Draw(target, {0, 0}, {0.5f, 1}, {0, 1, 0, 0.5f});
    });
    PixelImage image = Frame();
    EXPECT_EQ(seen.width, image.width);
    EXPECT_EQ(seen.height, image.height);
    EXPECT_EQ(image.At(10, 10), Color::Red()) << "the later order draws on top";
    // Row 0 is the bottom of the image, so this sample lies near the top, above the red strip,
    // where only green is drawn.
    Color halfGreen = image.At(10, image.height - 10);
    EXPECT_NEAR(halfGreen.g, 0.5f, 0.02f) << "blended over the black sky";
    EXPECT_EQ(image.At(image.width - 10, image.height - 10), Color::Black());

    Render().RemoveOverlay(green);
    EXPECT_EQ(Frame().At(10, image.height - 10), Color::Black());
}

INSTANTIATE_TEST_SUITE_P(Api, RenderSceneTest,
                         ::testing::Values(GraphicsContext::Api::OpenGL33, GraphicsContext::Api::OpenGLES30),
                         [](const auto& param) {
                             // GoogleTest appends these names to the test names, so they must be
                             // unique and free of punctuation.
                             return param.param == GraphicsContext::Api::OpenGL33 ? "GL33" : "GLES30";
                         });

}  // namespace
}  // namespace hh::test
