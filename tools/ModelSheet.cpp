// Renders every furniture model of content/models into one contact sheet, a labelled tile per
// item type, and the two characters after them, so a reader sees at a glance that each reads
// as what it is.
//   build/ModelSheet [OUT.png]   (default: model-sheet.png)
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "heist/ItemTypeEnum.h"
#include "platform/app/EngineTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace hh;

// Side of a square tile in pixels. The offscreen context gets the same size, so one rendered frame
// fills exactly one tile.
constexpr int tile = 256;
constexpr int columns = 6;

// Builds the sun, floor and camera that all tiles share, and returns the camera so main can aim it
// anew for each one.
GameObject* Stage() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* floor = GameObject::Create("Floor");
    // Half the slab's thickness below zero, which puts the top of a unit cube scaled to 0.1 at y =
    // 0.
    floor->transform().SetPosition({0, -0.05f, 0});
    floor->transform().SetLocalScale({6, 0.1f, 6});
    auto* renderer = floor->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Primitive(PrimitiveType::Cube);
    renderer->materials = {Material::Create({0.85f, 0.8f, 0.72f, 1}, "Floor")};
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->backgroundColor = {0.93f, 0.95f, 0.97f, 1};
    return camera;
}

Text* Label() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {tile, tile};
    GameObject* label = GameObject::Create("Label");
    label->transform().SetParent(&canvas->transform(), false);
    auto* rect = label->AddComponent<RectTransform>();
    // Stretched along the bottom edge: the zero in the size delta keeps the canvas's full width,
    // so long names stay centred.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetSizeDelta({0, 34});
    rect->SetAnchoredPosition({0, 20});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 22;
    text->alignment = TextAnchor::MiddleCenter;
    return text;
}

// Frames the model's bounds from the front-right and above, as the play camera sees furniture.
void Frame(Transform& camera, const Bounds& bounds) {
    // The lower limit keeps the camera at a distance when the bounds are tiny or empty. Extents of
    // (0.35, 0.75, 0.35) give a radius of about 0.9, so the camera stands about 2.16 away.
    float radius = std::max(0.6f, glm::length(bounds.extents));
    // Aiming slightly below the middle lifts the model in the picture, away from the label at the
    // bottom.
    Vector3 center = bounds.center + Vector3(0, -0.1f * radius, 0);
    camera.SetPosition(center + glm::normalize(Vector3(0.9f, 0.9f, 1.4f)) * radius * 2.4f);
    camera.LookAt(center);
}

// Copies one frame into the sheet at tile `index`, counted from the left and from the last stored
// row. With three rows, index 0 lands at (0, 512) and index 7 at (256, 256). `from` must be `tile`
// pixels wide, and `index` must be below rows times columns, or the offset leaves the buffer.
void Blit(const PixelImage& from, PixelImage& to, int index) {
    int ox = (index % columns) * tile;
    int rows = to.height / tile;
    int oy = (rows - 1 - index / columns) * tile;
    for (int y = 0; y < tile; ++y) {
        for (int x = 0; x < tile; ++x) {
            for (int c = 0; c < 4; ++c)
                to.rgba[((oy + y) * to.width + ox + x) * 4 + c] = from.rgba[(y * tile + x) * 4 + c];
        }
    }
}

// A character prefab standing at the origin, facing the camera's side.
GameObject* Character(const std::string& path) {
    // A prefab that can't be loaded yields null; main counts it as a failure and still draws the
    // labelled tile.
    auto prefab = AssetStore::Global().Load<Prefab>(path);
    if (!prefab) return nullptr;
    GameObject* character = Instantiate(*prefab);
    character->transform().SetEulerAngles({0, 30, 0});
    return character;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view first = argc > 1 ? argv[1] : "";
    // A leading dash is taken as an option, not a file name. Help asked for alone prints to stdout
    // and exits 0; the other cases print to stderr and exit 2.
    if (argc > 2 || first.starts_with('-')) {
        bool help = argc == 2 && (first == "-h" || first == "--help");
        std::fprintf(help ? stdout : stderr, "Usage: %s [OUT.png]   (default: model-sheet.png)\n", argv[0]);
        return help ? 0 : 2;
    }
    std::string out = argc > 1 ? argv[1] : "model-sheet.png";
    GraphicsContext::Settings settings;
    settings.width = tile;
    settings.height = tile;
    settings.offscreen = true;
    auto context = GraphicsContext::Create(settings);
    if (!context) {
        std::fprintf(stderr, "ModelSheet: no offscreen GL context\n");
        return 1;
    }
    RegisterGameTypes();
    ProjectSettings::Load();
    int failed = 0;
    {
        // The enclosing block destroys the engine before the context, which was created outside it
        // and which the renderer draws with.
        Engine engine;
        AddEngineSystems(engine);
        auto& render = *engine.GetSystem<RenderSystem>();
        render.Attach(context.get());
        GameObject* camera = Stage();
        Text* label = Label();
        // One object serves every furniture tile; only its model is swapped.
        GameObject* item = GameObject::Create("Item");
        auto* renderer = item->AddComponent<MeshRenderer>();
        renderer->materials = {Material::Create(Color::White(), "Furniture")};
        const auto& types = EnumNames<ItemTypeEnum>::values;
        int count = static_cast<int>(std::size(types));
        PixelImage sheet;
        sheet.width = columns * tile;
        const char* characters[][2] = {{"Thief", "prefabs/Player.json"},
                                       {"Homeowner", "prefabs/Homeowner.json"}};
        int tiles = count + static_cast<int>(std::size(characters));
        // Rounds up to whole rows: 15 tiles give (15 + 5) / 6 = 3 rows, or 768 pixels.
        sheet.height = ((tiles + columns - 1) / columns) * tile;
        // Opaque white, which remains in the unused tiles of the last row.
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        for (int i = 0; i < count; ++i) {
            std::string name = types[i].first;
            // The enum's name doubles as the file name, so an item type needs a model file spelled
            // the same way.
            renderer->model = AssetStore::Global().Load<Model>("models/" + name + ".json");
            if (!renderer->model) ++failed;
            label->text = name;
            Frame(camera->transform(), renderer->GetBounds());
            // The tick has to come after the model, label and camera are set and before the frame
            // is read, or the tile would show the previous state.
            engine.Tick(1.0f / 60);
            Blit(render.ReadFrame(), sheet, i);
        }
        // Takes the last piece of furniture off the stage, where it would stand in the characters'
        // tiles.
        renderer->model = nullptr;
        for (int i = 0; i < static_cast<int>(std::size(characters)); ++i) {
            GameObject* character = Character(characters[i][1]);
            if (!character) ++failed;
            label->text = characters[i][0];
            // Fixed bounds reaching from y = 0.25 to 1.75 frame both characters alike, whatever
            // their prefabs contain.
            Frame(camera->transform(), Bounds{{0, 1.0f, 0}, {0.35f, 0.75f, 0.35f}});
            engine.Tick(1.0f / 60);
            Blit(render.ReadFrame(), sheet, count + i);
            // Hidden so that the next character doesn't share the origin with this one.
            if (character) character->SetActive(false);
        }
        render.Attach(nullptr);
        if (!sheet.WritePng(out)) return 1;
    }
    // The count covers character prefabs as well as models, and anything above zero makes the exit
    // code 1 although the sheet was written.
    std::printf("ModelSheet: %s (%d models missing)\n", out.c_str(), failed);
    return failed == 0 ? 0 : 1;
}
