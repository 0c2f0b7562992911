/*
 * Checks the byte counts that GpuMemory keeps for each kind against sizes worked out by hand,
 * while a small lit scene is drawn, changed and drawn again after the renderer is reattached. The
 * fixture notes the buffer count before the GPU starts and then builds a floor and a cube, so the
 * tests measure differences from a known scene. Counts are read after a Frame or an Attach, the
 * steps at which the renderer uploads and releases.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ForwardRenderer.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "tests/support/RenderTestSupport.h"

namespace hh::test {
namespace {

using Kind = GpuMemory::Kind;

// A lit cube on a floor under a camera at (0, 2, -5), 200 x 200 pixels.
class GpuMemoryTest : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        // Read before StartGpu, so that detaching the renderer can be shown to return to exactly
        // this figure, whatever was counted already.
        buffersBefore = GpuMemory::Current(Kind::Buffers);
        StartGpu(GraphicsContext::Api::OpenGL33, 200, 200);
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine";
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform().SetPosition({0, 2, -5});
        eye->transform().LookAt({0, 0, 0});
        eye->AddComponent<Camera>()->backgroundColor = Color::Black();
        GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
        Shape(Mesh::Primitive(PrimitiveType::Plane), {0, -0.5f, 0});
        Shape(Mesh::Primitive(PrimitiveType::Cube), {0, 0, 0});
    }

    // The renderer becomes an owner of the mesh and keeps it alive until its object is destroyed.
    // The mesh may be null when the caller sets a model on the returned renderer instead.
    MeshRenderer& Shape(std::shared_ptr<Mesh> mesh, const Vector3& position) {
        GameObject* object = GameObject::Create("Shape");
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->materials = {Material::Create(Color::White())};
        return *renderer;
    }

    int64_t buffersBefore = 0;
};

TEST_F(GpuMemoryTest, TargetsAndTheShadowMapAreCountedAtTheSizesDrawnAndFreedWithTheRenderer) {
    struct Case {
        int samples;
        int64_t targetBytes;  // colour and depth of each sample, and the single-sampled colour
    };
    const int64_t pixels = 200 * 200;
    // With 4 samples a pixel takes 4 x (4 + 4) bytes plus 4, or 36, which makes 1,440,000 for the
    // image; without multisampling it takes 4 + 4, or 320,000.
    for (const Case& c : {Case{4, pixels * 4 * 9}, Case{0, pixels * 8}}) {
        SCOPED_TRACE(c.samples);
        Render().Forward()->samples = c.samples;
        Frame();
        EXPECT_EQ(GpuMemory::Current(Kind::FrameTargets), c.targetBytes);
        EXPECT_EQ(GpuMemory::Current(Kind::ShadowMap), int64_t{2048} * 2048 * 2);
    }
    // The last frame drew the smaller targets, so this holds only if Largest keeps the peak of the
    // 4-sample frame: 1,440,000 + 8,388,608 bytes.
    EXPECT_GE(GpuMemory::Sum(GpuMemory::Largest()), pixels * 4 * 9 + int64_t{2048} * 2048 * 2);

    Render().Attach(nullptr);
    EXPECT_EQ(GpuMemory::Current(Kind::FrameTargets), 0);
    EXPECT_EQ(GpuMemory::Current(Kind::ShadowMap), 0);
    EXPECT_EQ(GpuMemory::Current(Kind::Buffers), buffersBefore);
}

TEST_F(GpuMemoryTest, AMeshThatIsGoneLeavesTheGpuByTheNextFrameAndOneMerelyHiddenStays) {
    Frame();
    const int64_t scene = GpuMemory::Current(Kind::Buffers);

    // A copy, not the shared primitive: its owners are this pointer and the renderer below, so the
    // test decides when the mesh is gone.
    auto own = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Sphere));
    const int64_t ownBytes = static_cast<int64_t>(own->Vertices().size() * sizeof(Mesh::Vertex) +
                                                  own->Indices().size() * sizeof(uint32_t));
    MeshRenderer& ball = Shape(own, {1.5f, 0, 0});
    Frame();
    ASSERT_EQ(GpuMemory::Current(Kind::Buffers), scene + ownBytes);

    ball.SetEnabled(false);
    Frame();
    EXPECT_EQ(GpuMemory::Current(Kind::Buffers), scene + ownBytes) << "a mesh still held keeps its upload";
    EXPECT_EQ(Render().Stats().opaque, 2);
    ball.SetEnabled(true);
    Frame();
    EXPECT_EQ(Render().Stats().opaque, 3) << "the hidden mesh draws again";

    // Both owners have to let go; with either one left the mesh would keep its upload.
    Destroy(&ball.gameObject());
    own.reset();
    Frame();
    Frame();
    EXPECT_EQ(GpuMemory::Current(Kind::Buffers), scene);
}

TEST_F(GpuMemoryTest, ARendererAttachedAgainUploadsTheKeptModelMeshAndDrawsTheSamePicture) {
    auto model = std::make_shared<Model>();
    model->parts = {{PrimitiveType::Cube, {1, 0.4f, 1}, {0, 0.8f, 0}, {0, 30, 0}, Color::Red()},
                    {PrimitiveType::Sphere, {0.6f, 0.6f, 0.6f}, {0, 1.3f, 0}, Vector3(0), Color::Green()}};
    Shape(nullptr, {-1.5f, 0, 0}).model = model;
    PixelImage before = Frame();
    int red = 0;
    for (size_t i = 0; i + 3 < before.rgba.size(); i += 4) {
        // White has as much green as red, and the green sphere has little red, so neither is
        // counted.
        if (before.rgba[i] > 120 && before.rgba[i + 1] < 60) ++red;
    }
    ASSERT_GT(red, 50) << "the model's red part shows";

    // The scene's objects stay as they are, so the second picture has to come from meshes uploaded
    // anew.
    Render().Attach(nullptr);
    Render().Attach(context.get());
    PixelImage after = Frame();
    ASSERT_FALSE(after.Empty());
    EXPECT_EQ(after.rgba, before.rgba);
}

}  // namespace
}  // namespace hh::test
