// One rendered frame of a house-sized scene at phone resolution (1080 x 1920), offscreen: the
// house of the physics stress scene (floor, outer and inner walls) furnished with 200 composite
// models, 20 translucent targets, 5 homeowners with their vision cones drawn immediately, and a
// particle effect; shadows on. Counts the frame's draw calls.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace hh;

// A fan of ten triangles on the floor in front of its object, as a vision cone draws it.
class Cone : public Behaviour {
public:
    // Each cone makes a material of its own, so the five enemies do not share one.
    std::shared_ptr<Material> material = Material::Create({1, 1, 1, 0.35f}, "Cone");
    void OnRenderObject() override {
        material->SetPass(0);
        // The strip goes back to the origin before every outer point: 11 steps send 22 vertices,
        // which make 20 triangles. Ten of them use the origin twice and have no area; the other
        // ten are the fan.
        GL::Begin(GL::TRIANGLE_STRIP);
        // The floor's top is at y = 0, so the lift of 0.05 keeps the cone from lying in the same
        // plane and flickering against it.
        Vector3 origin = transform().Position() + Vector3(0, 0.05f, 0);
        for (int i = 0; i <= 10; ++i) {
            // The steps run from -22.5 degrees at i = 0 to 22.5 at i = 10, a cone 45 degrees wide
            // around the object's forward direction.
            Vector3 direction =
                math::AngleAxis(-22.5f + 4.5f * static_cast<float>(i), math::Up) * transform().Forward();
            GL::Vertex(origin);
            GL::Vertex(origin + direction * 10.0f);
        }
        GL::End();
    }
};

// Builds one of three shapes by the remainder of `kind`, so any non-negative number works. A table
// has five parts, a sofa and a lamp four each; changing a shape's parts changes the triangles the
// frame draws.
std::shared_ptr<Model> Furniture(int kind, const Color& color) {
    auto model = std::make_shared<Model>();
    auto part = [&](PrimitiveType shape, Vector3 size, Vector3 offset, Color c) {
        model->parts.push_back({shape, size, offset, Vector3(0), c});
    };
    // The second tone is 60% of each channel, with alpha set to 1 whatever the given colour's
    // alpha is.
    Color dark{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
    switch (kind % 3) {
        case 0:  // table
            part(PrimitiveType::Cube, {1, 0.08f, 1}, {0, 0.75f, 0}, color);
            for (float x : {-0.42f, 0.42f}) {
                for (float z : {-0.42f, 0.42f})
                    part(PrimitiveType::Cylinder, {0.08f, 0.72f, 0.08f}, {x, 0.36f, z}, dark);
            }
            break;
        case 1:  // sofa
            part(PrimitiveType::Cube, {1, 0.4f, 0.8f}, {0, 0.2f, 0}, color);
            part(PrimitiveType::Cube, {1, 0.5f, 0.2f}, {0, 0.6f, 0.3f}, dark);
            part(PrimitiveType::Cube, {0.15f, 0.3f, 0.8f}, {-0.45f, 0.5f, 0}, dark);
            part(PrimitiveType::Cube, {0.15f, 0.3f, 0.8f}, {0.45f, 0.5f, 0}, dark);
            break;
        default:  // lamp
            part(PrimitiveType::Cylinder, {0.3f, 0.05f, 0.3f}, {0, 0.025f, 0}, dark);
            part(PrimitiveType::Cylinder, {0.05f, 1.2f, 0.05f}, {0, 0.6f, 0}, dark);
            part(PrimitiveType::Cone, {0.5f, 0.4f, 0.5f}, {0, 1.2f, 0}, color);
            part(PrimitiveType::Sphere, {0.2f, 0.2f, 0.2f}, {0, 1.1f, 0}, Color::Yellow());
            break;
    }
    return model;
}

// `size` is the full extent, applied as the scale of the shared cube mesh, not a half extent as in
// Bounds.
void Box(const Vector3& center, const Vector3& size, const std::shared_ptr<Material>& material) {
    GameObject* object = GameObject::Create("Box");
    object->transform().SetPosition(center);
    object->transform().SetLocalScale(size);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Primitive(PrimitiveType::Cube);
    renderer->materials = {material};
}

void BuildHouse() {
    auto floor = Material::Create({0.86f, 0.8f, 0.7f, 1}, "Floor");
    auto wall = Material::Create({0.95f, 0.93f, 0.9f, 1}, "Wall");
    Box({0, -0.5f, 0}, {40, 1, 40}, floor);
    // Each row is a centre followed by a full size. The rows repeat the walls of kStatics in
    // bench/HouseScene.h by hand, so a change to the layout has to be made in both places.
    const float walls[][6] = {{0, 1.5f, -19.85f, 40, 3, 0.3f}, {0, 1.5f, 19.85f, 40, 3, 0.3f},
                              {-19.85f, 1.5f, 0, 0.3f, 3, 40}, {19.85f, 1.5f, 0, 0.3f, 3, 40},
                              {-12, 1.5f, -8, 8, 3, 0.3f},     {0, 1.5f, -8, 8, 3, 0.3f},
                              {12, 1.5f, -8, 8, 3, 0.3f},      {-8, 1.5f, -12, 0.3f, 3, 8},
                              {8, 1.5f, -12, 0.3f, 3, 8},      {0, 1.5f, 8, 0.3f, 3, 8}};
    for (const auto& w : walls) Box({w[0], w[1], w[2]}, {w[3], w[4], w[5]}, wall);

    const Color palette[] = {
        {0.8f, 0.3f, 0.25f, 1}, {0.25f, 0.5f, 0.8f, 1}, {0.3f, 0.7f, 0.35f, 1}, {0.85f, 0.7f, 0.3f, 1}};
    std::shared_ptr<Model> models[12];
    // With three shapes and four colours, the pairs repeat only after 12 steps, so all 12 models
    // differ.
    for (int i = 0; i < 12; ++i) models[i] = Furniture(i, palette[i % 4]);
    auto furnitureMaterial = Material::Create(Color::White(), "Furniture");
    int placed = 0;
    // The grid has 20 x 20 points and the test below drops a fifth of them, leaving 16 in each
    // row. The 200 items therefore fill the 12 rows from z = -19 to 3 and end at x = -1 in the row
    // z = 5, leaving the house beyond that free of furniture.
    for (int z = -19; z <= 19 && placed < 200; z += 2) {
        for (int x = -19; x <= 19 && placed < 200; x += 2) {
            if ((x * 7 + z * 13) % 5 == 0) continue;
            GameObject* item = GameObject::Create("Item");
            item->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            // The turn comes from the position rather than from a random number, so every run
            // draws the same scene. It can be negative: x = z = -19 gives -912 % 360 = -192
            // degrees.
            item->transform().SetEulerAngles({0, static_cast<float>((x * 31 + z * 17) % 360), 0});
            auto* renderer = item->AddComponent<MeshRenderer>();
            // Counting placed items, not grid points, keeps the mix even: models 0 to 7 are used
            // 17 times, 8 to 11 16 times.
            renderer->model = models[placed % 12];
            renderer->materials = {furnitureMaterial};
            ++placed;
        }
    }
    auto target = Material::Create({0.3f, 0.9f, 0.4f, 0.6f}, "Target");
    target->transparent = true;
    for (int i = 0; i < 20; ++i) {
        GameObject* object = GameObject::Create("Target");
        object->transform().SetPosition({-15.0f + 1.5f * static_cast<float>(i), 0.5f, 17});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->model = models[i % 12];
        renderer->materials = {target};
        renderer->shadowCastingMode = ShadowCastingMode::Off;
    }
    auto skin = Material::Create({0.95f, 0.75f, 0.6f, 1}, "Skin");
    // The first five enemy spawns of kSpawns in bench/HouseScene.h.
    const float spawns[][2] = {{0, 0}, {-14, -14}, {14, -14}, {-12, 12}, {12, 12}};
    for (int i = 0; i < 5; ++i) {
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->transform().SetPosition({spawns[i][0], 0, spawns[i][1]});
        // Within one turn the headings come to about 0, 137.5, 275, 52.5 and 190 degrees, so the
        // cones point different ways.
        enemy->transform().SetEulerAngles({0, static_cast<float>(i) * 137.50776f, 0});
        // The body is a separate object, not a child: the enemy itself stays at floor height,
        // where its cone takes its origin.
        Box({spawns[i][0], 0.9f, spawns[i][1]}, {0.8f, 0.9f, 0.8f}, skin);
        enemy->AddComponent<Cone>();
    }
    GameObject* dust = GameObject::Create("Dust");
    dust->transform().SetPosition({0, 0.2f, -4});
    auto* particles = dust->AddComponent<ParticleSystem>();
    particles->emissionRate = 60;
    particles->maxParticles = 200;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
}

// The phone view of play (close behind the character) or of the whole house.
void PlaceCamera(bool overview) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    // Both views look down at a similar angle, about 50 degrees in play and 52 for the whole
    // house; mainly the distance differs.
    camera->transform().SetPosition(overview ? Vector3(0, 38, -30) : Vector3(0, 12, -12));
    camera->transform().LookAt(overview ? Vector3(0, 0, 0) : Vector3(0, 0, -2));
    camera->AddComponent<Camera>();
}

void HouseFrame(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    GraphicsContext::Settings settings;
    settings.width = 1080;
    settings.height = 1920;
    settings.offscreen = true;
    auto context = GraphicsContext::Create(settings);
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    {
        // The engine lives in this inner block so that it is destroyed while the GL context still
        // exists.
        Engine engine;
        AddEngineSystems(engine);
        auto& render = *engine.GetSystem<RenderSystem>();
        render.Attach(context.get());
        render.Forward()->samples = static_cast<int>(state.range(1));
        BuildHouse();
        PlaceCamera(state.range(0) != 0);
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);  // particles in flight, meshes uploaded
        // Waits for the warm-up's drawing, so that the first measured frame does not pay for it.
        glFinish();
        for (auto _ : state) {
            engine.Tick(1.0f / 60);
            // Without this wait an iteration could end with its drawing still queued, and the time
            // would miss the GPU's share.
            glFinish();
        }
        // HH_BENCH_SHOT=DIR keeps a picture of each measured frame.
        if (const char* shots = std::getenv("HH_BENCH_SHOT")) {
            // Written once after the timed loop, so saving costs no measured time. The name holds
            // the two arguments, such as 1-4.png; a later call with the same arguments writes to
            // the same name.
            render.ReadFrame().WritePng(std::string(shots) + "/" + std::to_string(state.range(0)) + "-" +
                                        std::to_string(state.range(1)) + ".png");
        }
        const RenderStats& stats = render.Stats();
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["shadowDraws"] = stats.shadowDrawCalls;
        state.counters["opaque"] = stats.opaque;
        state.counters["transparent"] = stats.transparent;
        state.counters["culled"] = stats.culled;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        render.Attach(nullptr);
    }
}

// Real time is used because waiting in glFinish may take little CPU time. The library may call
// HouseFrame several times to find an iteration count that fills two seconds, and each call builds
// the context and scene anew.
BENCHMARK(HouseFrame)
    ->ArgNames({"overview", "msaa"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
