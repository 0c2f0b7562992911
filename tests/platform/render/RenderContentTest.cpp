/*
 * Loads render components, materials and models from JSON text and checks the values that reach
 * the live objects, for sound content and for broken content. A test writes the asset files first,
 * then loads scene text that refers to them by path, and finds the resulting objects by name. The
 * asset store is shared by the tests and hands out one material per path.
 */
#include <gtest/gtest.h>

#include "platform/app/EngineTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/JsonScene.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DiscShape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/ContentWorld.h"

namespace hh::test {
namespace {

class RenderContentTest : public ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        // The component type names in the scene text are resolved through this registration, so it
        // has to precede any load.
        RegisterEngineTypes();
        // Keeps an asset cached under the same path by an earlier test from standing in for the
        // file this test writes.
        AssetStore::Global().Clear();
    }
};

TEST_F(RenderContentTest, RenderComponentsAndMaterialsLoadFromScenes) {
    Write("materials/Glass.json",
          R"({"name": "Glass", "color": [0.2, 0.4, 1, 0.5], "emission": [0, 0, 0], "transparent": true})");
    Write("models/Stool.json",
          R"({"name": "Stool", "parts": [{"shape": "Cylinder", "size": [0.5, 0.6, 0.5]}]})");
    // The scene mixes the accepted spellings: colours as a hex string or as numbers with or
    // without alpha, and mesh names as "Quad" or in lower case as "cube".
    LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40,
        "backgroundColor": "#336699"}]},
      {"name": "Sun", "components": [{"type": "Light", "intensity": 0.7, "shadowStrength": 0.5}]},
      {"name": "Window", "components": [{"type": "MeshRenderer", "mesh": "Quad",
        "materials": ["materials/Glass.json", "materials/Glass.json"], "shadowCastingMode": "Off",
        "receiveShadows": false}]},
      {"name": "Pane", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/Glass.json"]}]},
      {"name": "Stool", "components": [{"type": "MeshRenderer", "model": "models/Stool.json"}]},
      {"name": "Timer", "components": [{"type": "DiscShape", "discType": "Ring", "radius": 0.8, "thickness": 0.1,
        "angRadiansStart": 0, "angRadiansEnd": 3.14, "color": [1, 1, 1, 0]}]},
      {"name": "Guide", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 2]], "width": 0.05}]},
      {"name": "Puff", "components": [{"type": "ParticleSystem", "startSize": 0.4, "startColor": [1, 0, 0],
        "playOnAwake": false, "maxParticles": 20}]}
    ]})");
    // The message is evaluated only when the assertion fails, so front() is reached only with at
    // least one error in the list.
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();

    EXPECT_FLOAT_EQ(Find<Camera>("Main Camera")->fieldOfView, 40);
    EXPECT_FLOAT_EQ(Find<Light>("Sun")->intensity, 0.7f);
    auto* window = Find<MeshRenderer>("Window");
    ASSERT_EQ(window->materials.size(), 2u);
    const Material& glass = *window->materials[0];
    EXPECT_EQ(glass.name, "Glass");
    EXPECT_TRUE(glass.transparent);
    EXPECT_FLOAT_EQ(glass.color.a, 0.5f);
    // Compares pointers, not values: two slots that name one path hold the same material, so a
    // change made through one shows in the other.
    EXPECT_EQ(window->materials[1], window->materials[0]);
    EXPECT_EQ(Find<MeshRenderer>("Pane")->SharedMaterial(), window->SharedMaterial())
        << "one material per path";
    EXPECT_EQ(window->mesh, Mesh::Primitive(PrimitiveType::Quad));
    EXPECT_EQ(window->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FALSE(window->receiveShadows);
    EXPECT_EQ(Find<MeshRenderer>("Pane")->mesh, Mesh::Primitive(PrimitiveType::Cube));
    // Extents are half sizes, so the part's height of 0.6 gives 0.3, whatever height the cylinder
    // mesh itself has.
    EXPECT_NEAR(Find<MeshRenderer>("Stool")->GetBounds().extents.y, 0.3f, 1e-4f)
        << "fitted into the part size";
    auto* disc = Find<DiscShape>("Timer");
    EXPECT_EQ(disc->discType, DiscShape::Type::Ring);
    EXPECT_FLOAT_EQ(disc->angRadiansEnd, 3.14f);
    EXPECT_EQ(Find<LineRenderer>("Guide")->PositionCount(), 2);
    auto* puff = Find<ParticleSystem>("Puff");
    EXPECT_FALSE(puff->IsPlaying()) << "fields are set before the system wakes";
    // The scene gives three numbers and no alpha, and the result still equals the full colour.
    EXPECT_EQ(puff->startColor, Color::Red());
}

TEST_F(RenderContentTest, BadRenderValuesAreOneLineEachAndKeepTheirDefaults) {
    // Odd.json is an object with a wrong value and an unknown key, so a material can still be made
    // from it; List.json is valid JSON but not an object, so none can.
    Write("materials/Odd.json", R"({"color": "blue", "shiny": true})");
    Write("materials/List.json", R"([1, 2])");
    LoadSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cubee",
        "materials": ["materials/Odd.json", "materials/Missing.json", "materials/List.json"]}]}
    ]})");
    auto* renderer = Find<MeshRenderer>("A");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, nullptr);
    // A material that fails to load leaves a null in its slot, so the entries after it keep their
    // indexes.
    ASSERT_EQ(renderer->materials.size(), 3u);
    ASSERT_NE(renderer->materials[0], nullptr);
    EXPECT_EQ(renderer->materials[0]->color, Color::White());
    EXPECT_EQ(renderer->materials[1], nullptr);
    EXPECT_EQ(renderer->materials[2], nullptr);
    std::vector<std::string> errors = log->Errors();
    // One line each for the mesh name, the colour value, the unknown key, the absent file and the
    // top-level list. The exact count rules out repeats, and the fragments below show that each
    // cause is named.
    EXPECT_EQ(errors.size(), 5u);
    for (const char* fragment :
         {"Cubee", "materials/Odd.json", "shiny", "materials/Missing.json", "materials/List.json"}) {
        EXPECT_TRUE(log->Contains(fragment)) << fragment;
    }
}

}  // namespace
}  // namespace hh::test
