/*
 * Checks what renderers report and own without drawing anything: bounds, meshes built from models,
 * per-renderer material copies and the life of particles. The mesh and line tests change a
 * component's fields or its transform and read the result back at once, with no frame stepped
 * between. The particle tests share a fixture holding one silent system with a known rate and
 * lifetime, so that counts can be worked out from elapsed time.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

// Extents are half sizes, measured from the centre. Each axis is reported separately so a failure
// tells which one is off.
void ExpectBounds(const Bounds& bounds, const Vector3& center, const Vector3& extents) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.center[axis], center[axis], 1e-4f) << "centre axis " << axis;
        EXPECT_NEAR(bounds.extents[axis], extents[axis], 1e-4f) << "extents axis " << axis;
    }
}

using RendererTest = TestWorld;

TEST_F(RendererTest, BoundsFollowTheTransformAndTheModel) {
    GameObject* object = GameObject::Create("Box");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Primitive(PrimitiveType::Cube);
    object->transform().SetPosition({1, 2, 3});
    object->transform().SetLocalScale({2, 1, 1});
    // A unit cube scaled by 2 along X has half sizes 1, 0.5 and 0.5. The quarter turn about Y then
    // swaps the X and Z extents, because the bounds stay aligned with the world axes.
    ExpectBounds(renderer->GetBounds(), {1, 2, 3}, {1, 0.5f, 0.5f});
    object->transform().SetEulerAngles({0, 90, 0});
    ExpectBounds(renderer->GetBounds(), {1, 2, 3}, {0.5f, 0.5f, 1});

    auto model = std::make_shared<Model>();
    model->parts = {{PrimitiveType::Cube, {1, 0.1f, 1}, {0, 1, 0}, Vector3(0), Color::Red()},
                    {PrimitiveType::Cylinder, {0.2f, 1, 0.2f}, {0, 0.5f, 0}, Vector3(0), Color::Blue()}};
    // The cube mesh is still assigned here, so the next bounds also show that a model takes
    // precedence over a mesh.
    renderer->model = model;
    object->transform().SetEulerAngles({0, 0, 0});
    object->transform().SetLocalScale(Vector3(1));
    // The slab spans 0.95 to 1.05 in height and the cylinder 0 to 1. Together they cover 0 to
    // 1.05, which gives a centre of 0.525 above the object and the same half height.
    ExpectBounds(renderer->GetBounds(), {1, 2 + 0.525f, 3}, {0.5f, 0.525f, 0.5f});
    EXPECT_EQ(renderer->DrawnMesh(), Mesh::ForModel(model)) << "one mesh per model";

    renderer->model.reset();
    renderer->mesh.reset();
    // With nothing to draw, the bounds shrink to a point at the object's position rather than to
    // the world origin.
    ExpectBounds(renderer->GetBounds(), {1, 2, 3}, Vector3(0));
}

TEST_F(RendererTest, ModelPartsKeepTheirColoursAndPoses) {
    Model model;
    model.parts = {{PrimitiveType::Cube, {2, 1, 1}, {5, 0, 0}, {0, 0, 90}, Color::Red()},
                   {PrimitiveType::Sphere, {1, 1, 1}, {-5, 0, 0}, Vector3(0), Color::Green()}};
    auto mesh = Mesh::FromModel(model);
    size_t cubeVertices = Mesh::Primitive(PrimitiveType::Cube)->Vertices().size();
    // Without vertices beyond the cube's, the loop would never check the sphere's colour and would
    // pass on half a mesh.
    ASSERT_GT(mesh->Vertices().size(), cubeVertices);
    for (size_t i = 0; i < mesh->Vertices().size(); ++i) {
        const Mesh::Vertex& v = mesh->Vertices()[i];
        // Parts are appended in the order of the list, so the first cubeVertices entries belong to
        // the cube and the rest to the sphere.
        bool cube = i < cubeVertices;
        EXPECT_EQ(v.color, (cube ? Color::Red() : Color::Green()).ToVector());
        // Turned a quarter about Z, the 2-wide cube stands 2 high.
        if (!cube) continue;
        // Size is applied before rotation and offset last. Turning first and sizing afterwards
        // would leave the cube 2 wide and 1 high.
        EXPECT_LE(std::abs(v.position.y), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(v.position.x - 5), 0.5f + 1e-5f);
    }
    // The cube reaches x = 5.5 and the sphere x = -5.5, so the centre is 0 although neither part
    // is there. The turned cube alone sets the height.
    ExpectBounds(mesh->GetBounds(), {0, 0, 0}, {5.5f, 1, 0.5f});
}

TEST_F(RendererTest, OwnMaterialsAreCopiedOnceAndLeaveTheSharedOnesAlone) {
    auto shared = Material::Create(Color::White(), "Wall");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    // The same material fills two slots. The test does not settle whether they receive one copy or
    // two, only that the first is no longer the shared object.
    a->materials = {shared, shared};
    b->materials = {shared};

    auto own = a->GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    own[0]->color = Color::Red();
    EXPECT_EQ(shared->color, Color::White());
    // The second renderer never asked for its own materials, so it must still point at the shared
    // one.
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->GetMaterials()[0], own[0]) << "asked again, the same copies";
    EXPECT_EQ(a->GetMaterial()->color, Color::Red());

    // Growing the list after the copies were made must not start over: slot 0 keeps its red copy
    // while slot 2 gets a new one.
    a->materials.push_back(shared);
    EXPECT_EQ(a->GetMaterials()[0], own[0]);
    EXPECT_NE(a->GetMaterials()[2], shared) << "a newly added shared material is copied too";
}

TEST_F(RendererTest, LineBoundsCoverItsPointsInWorldOrLocalSpace) {
    GameObject* object = GameObject::Create("Line");
    object->transform().SetPosition({10, 0, 0});
    auto* line = object->AddComponent<LineRenderer>();
    line->width = 0.2f;
    line->positions = {{0, 0, 0}, {2, 0, 0}};
    // Half the width, 0.1, is added on each axis, so points from 0 to 2 give an X extent of 1 +
    // 0.1. The object stands at x = 10, which world-space points ignore.
    ExpectBounds(line->GetBounds(), {1, 0, 0}, {1.1f, 0.1f, 0.1f});
    line->useWorldSpace = false;
    // The same points now count from the object, moving the centre from 1 to 10 + 1.
    ExpectBounds(line->GetBounds(), {11, 0, 0}, {1.1f, 0.1f, 0.1f});
}

class ParticleSystemTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Set up as a loaded scene is: fields first, then the component wakes.
        engine->BeginConstruction();
        object = GameObject::Create("Puff");
        particles = object->AddComponent<ParticleSystem>();
        // This has to be set before EndConstruction, or the system could wake with another value
        // and be playing when a test begins.
        particles->playOnAwake = false;
        particles->emissionRate = 30;
        particles->startLifetime = 0.5f;
        engine->EndConstruction();
    }
    GameObject* object = nullptr;
    ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, PlayEmitsStopLetsTheLastOnesDieAndDeactivationClears) {
    StepSeconds(0.5f);
    EXPECT_EQ(particles->ParticleCount(), 0);
    particles->Play();
    StepSeconds(0.4f);
    int flying = particles->ParticleCount();
    // 30 particles a second for 0.4 seconds makes 12, and none has reached its 0.5 second
    // lifetime. The margin of one allows for where the steps fall.
    EXPECT_NEAR(flying, 12, 1);
    particles->Stop();
    EXPECT_FALSE(particles->IsPlaying());
    // At 0.6 seconds those born in the first 0.1 seconds are gone. The last was born at about 0.4
    // and dies at about 0.9, before the next check at 1.0.
    StepSeconds(0.2f);
    EXPECT_GT(particles->ParticleCount(), 0) << "particles in flight live on";
    EXPECT_LT(particles->ParticleCount(), flying);
    StepSeconds(0.4f);
    EXPECT_EQ(particles->ParticleCount(), 0);

    particles->Play();
    StepSeconds(0.2f);
    object->SetActive(false);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_FALSE(particles->IsPlaying());
    particles->playOnAwake = true;
    object->SetActive(true);
    EXPECT_TRUE(particles->IsPlaying()) << "activation plays a play-on-awake system";
}

// An effect with a system below it, played a second time (an emoji over a homeowner), reaches both
// and allocates nothing.
TEST_F(ParticleSystemTest, AnEffectPlayedAgainReachesItsChildrenAndAllocatesNothing) {
    GameObject* spark = GameObject::Create("Spark");
    spark->transform().SetParent(&object->transform());
    auto* child = spark->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    // The first run lets both systems set up whatever they need, so that only a repeat is
    // measured.
    particles->Play();
    StepSeconds(0.4f);
    particles->Stop();
    StepSeconds(0.6f);
    // Counting must start after the warm-up and all object creation. No step follows, so the count
    // covers the Play and Stop calls themselves and not emission.
    AllocationCount count;
    particles->Play();
    EXPECT_TRUE(child->IsPlaying());
    particles->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(count.Count(), 0);
}

TEST_F(ParticleSystemTest, MainSettingsWriteThroughAndOnlyChangeLaterParticles) {
    ParticleSystem::MainModule main = particles->main();
    GameObject* child = GameObject::Create("Sparks");
    child->transform().SetParent(&object->transform(), false);
    auto* sparks = child->AddComponent<ParticleSystem>();
    // Stopped explicitly, so that the child can only be playing later because the parent's Play
    // reached it.
    sparks->Stop();

    particles->burstCount = 3;
    // With no continuous emission, the particles come from the burst and from Emit alone: 3 + 1 =
    // 4.
    particles->emissionRate = 0;
    main.SetStartSize(0.5f);
    main.SetStartColor(Color::Red());
    particles->Play();
    EXPECT_TRUE(sparks->IsPlaying()) << "Play plays the children";
    main.SetStartSize(2);
    main.SetStartColor(Color::Blue());
    particles->Emit(1);
    EXPECT_EQ(particles->startSize, 2);
    EXPECT_EQ(main.StartColor(), Color::Blue());
    Bounds bounds = particles->GetBounds();
    // A particle of size 2 reaches 1 to either side, while the burst at size 0.5 reaches only
    // 0.25. The margin leaves room for particles that do not sit exactly at the centre.
    EXPECT_NEAR(bounds.extents.x, 1.0f, 0.25f) << "the largest particle is the new one";
    EXPECT_EQ(particles->ParticleCount(), 4);
    particles->Stop();
    EXPECT_FALSE(sparks->IsPlaying());
}

}  // namespace
}  // namespace hh::test
