// The UI of a phone frame (1080 x 1920): a heads-up display and a level grid of 60 buttons, each a
// rounded image with a label, plus a ring timer, a fill bar and a joystick; 190 graphics, 70 of
// them texts. Measures building the frame's quads and drawing them offscreen, and counts both.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderSystem.h"

namespace {

using namespace hh;

// Every node of the test UI comes from here: the object is parented first, then sized and placed
// through its RectTransform. Nothing drawable is added, so callers chain
// .gameObject().AddComponent<...>() on the returned rect to decide what the node shows.
RectTransform& Element(const std::string& name, GameObject& parent, Vector2 anchored, Vector2 size) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

// The label becomes a child of its own, 200 x 100 at zero offset from the parent, so the text is a
// graphic separate from the image it sits on.
Text& Label(GameObject& parent, const std::string& text, float size) {
    Text& label = *Element("Label", parent, {}, {200, 100}).gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::White();
    return label;
}

void BuildUi() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform& hud = Element("Hud", *canvas, {0, 860}, {1080, 200});
    hud.gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.4f};
    Label(hud.gameObject(), "Level 12", 64);
    Image& coin = *Element("Coin", hud.gameObject(), {380, 0}, {90, 90}).gameObject().AddComponent<Image>();
    coin.shape = Image::Shape::Circle;
    Label(hud.gameObject(), "1250", 56);

    // Five cells fit across the 1000 units: 5 * 180 + 4 * 20 = 980, while a sixth would need 1180.
    // Changing the cell size or spacing changes the layout being measured.
    RectTransform& levels = Element("Levels", *canvas, {0, 0}, {1000, 1400});
    auto* grid = levels.gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 120};
    grid->spacing = {20, 20};
    // Counting from 1 makes the captions run from "1" to "60". The cells pass a zero offset
    // because placing them is the layout group's job.
    for (int i = 1; i <= 60; ++i) {
        RectTransform& cell = Element("Level", levels.gameObject(), {}, {180, 120});
        Image& face = *cell.gameObject().AddComponent<Image>();
        face.shape = Image::Shape::RoundedRectangle;
        face.cornerRadius = 24;
        face.color = {0.2f, 0.6f, 0.9f, 1};
        cell.gameObject().AddComponent<Button>();
        Label(cell.gameObject(), std::to_string(i), 48);
    }
    // The two filled images differ in how they are cut: the ring keeps the default fill method at
    // 0.6, while the bar is cut horizontally, 0.4 of its 500 units being 200.
    Image& timer = *Element("Timer", *canvas, {-300, -700}, {200, 200}).gameObject().AddComponent<Image>();
    timer.shape = Image::Shape::Ring;
    timer.type = Image::Type::Filled;
    timer.fillAmount = 0.6f;
    Image& bar = *Element("Loading", *canvas, {200, -700}, {500, 60}).gameObject().AddComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.4f;

    Image& area = *Element("Joystick", *canvas, {0, -600}, {1080, 700}).gameObject().AddComponent<Image>();
    // A clear colour keeps the 1080 x 700 touch area invisible while the joystick component still
    // has a rect of that size to live on.
    area.color = Color::Clear();
    auto* joystick = area.gameObject().AddComponent<Joystick>();
    Image& ring =
        *Element("Background", area.gameObject(), {}, {300, 300}).gameObject().AddComponent<Image>();
    ring.shape = Image::Shape::Ring;
    Image& knob = *Element("Handle", ring.gameObject(), {}, {120, 120}).gameObject().AddComponent<Image>();
    knob.shape = Image::Shape::Circle;
    // The knob is a child of the ring and the ring a child of the area, so the joystick gets
    // pointers to rects that belong to objects in the same tree.
    joystick->background = &ring.rectTransform();
    joystick->handle = &knob.rectTransform();
    joystick->floating = false;
}

// Holds the scene both benchmarks measure. Members are destroyed in reverse order of declaration,
// so the engine goes before the graphics context; keep `context` declared first.
struct World {
    // The order matters: the screen size is set before the settings copy it, the systems are added
    // before the UI objects exist, and one tick of 1/60 s runs over the finished tree before
    // anything is timed.
    World() {
        Debug::SetConsoleEnabled(false);
        Screen::width = 1080;
        Screen::height = 1920;
        GraphicsContext::Settings settings;
        settings.width = Screen::width;
        settings.height = Screen::height;
        settings.offscreen = true;
        // The result may be null where no offscreen context can be made. The engine and UI are
        // built all the same, and the draw benchmark tests for this before its loop.
        context = GraphicsContext::Create(settings);
        engine = std::make_unique<Engine>();
        AddEngineSystems(*engine);
        BuildUi();
        engine->Tick(1.0f / 60.0f);
    }
    // Dereferences the lookup directly, so it relies on AddEngineSystems having added the UI
    // render system.
    UIRenderSystem& Ui() { return *engine->GetSystem<UIRenderSystem>(); }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Engine> engine;
};

// Built on the first call and kept until the process exits. Both benchmarks call it ahead of their
// loops, so the setup cost stays out of the timings.
World& Shared() {
    static World world;
    return world;
}

void BM_BuildUiMesh(benchmark::State& state) {
    // Called only for its side effect: BuildMesh is static and takes no scene, so the UI has to
    // exist by then.
    Shared();
    UiMesh mesh;
    for (auto _ : state) {
        UIRenderSystem::BuildMesh(mesh);
        // Makes the vertex pointer count as used, so the optimizer cannot treat the build as dead
        // work.
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    state.counters["quads"] = static_cast<double>(mesh.QuadCount());
}
BENCHMARK(BM_BuildUiMesh)->Unit(benchmark::kMicrosecond);

void BM_DrawUiFrame(benchmark::State& state) {
    World& world = Shared();
    if (!world.context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        world.Ui().Draw(*world.context);
        // Waits until the GL commands have completed, so an iteration covers the drawing itself
        // and not just handing over the commands.
        glFinish();
    }
    // Both counters describe the last frame drawn, not a sum over the iterations.
    state.counters["quads"] = static_cast<double>(world.Ui().LastQuadCount());
    state.counters["drawCalls"] = world.Ui().LastDrawCalls();
}
BENCHMARK(BM_DrawUiFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
