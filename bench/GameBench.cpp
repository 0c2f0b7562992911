// The shipped game's own figures, as bench/run gathers them into its table: each level played by
// the bot as `--autoplay` plays it, one JSON object a line.
//   GameBench sim      per level: the simulated frame (everything but drawing) beside Bullet's own
//                      step in the same frames, the heap allocations of those frames, the frame
//                      that loads the level and the level's activation with its navigation bake
//   GameBench render   per level: one drawn 1080 x 1920 frame offscreen, its draw calls and
//                      triangles, the allocations of drawn frames
//   GameBench startup  from entering main to the first drawn frame of level 1, headless (run it
//                      in a fresh process each time)

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "game/BuildList.h"
#include "game/GameTypes.h"
#include "platform/app/EngineTypes.h"
#include "platform/content/Content.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "tests/support/AllocationCount.h"

namespace {

using namespace hh;
using Clock = std::chrono::steady_clock;

const Clock::time_point processEntered = Clock::now();

constexpr int kGameScene = 2;
constexpr float kFrame = 1.0f / 60.0f;
// Past the start panel and the first path plans; then the frames measured.
constexpr int kWarmUpFrames = 60 * 5;
constexpr int kSimFrames = 60 * 10;
constexpr int kDrawnWarmUpFrames = 5;
constexpr int kDrawnFrames = 15;

double MicrosSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The shipped game on an engine of its own, set up as the host sets it up (a data folder of its
// own, the project's settings and build list), with the bot joining every round.
class Game {
public:
    explicit Game(GraphicsContext* context) {
        dataDir = std::filesystem::temp_directory_path() /
                  fmt::format("homeheist-bench-{}", std::random_device{}());
        std::filesystem::create_directories(dataDir);
        Application::Reset();
        Application::persistentDataPath = dataDir.string();
        Random::InitState(1234);
        PlayerPrefs::Open((dataDir / "prefs.sqlite").string());
        Content::SetRoot(HH_SOURCE_DIR "/content");
        engine = std::make_unique<Engine>();
        AddEngineSystems(*engine);
        RegisterGameTypes();
        engine->SetBuildList(BuildList());
        if (context) engine->GetSystem<RenderSystem>()->Attach(context);
        AutoplayBot::AttachOnLoad(*engine);
    }
    ~Game() {
        if (auto* render = engine->GetSystem<RenderSystem>()) render->Attach(nullptr);
        engine.reset();
        PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the game scene on level `number`, as `--level` does; the microseconds of that frame.
    double Load(int number) {
        PlayerPrefs::SetInt(PrefKeys::LEVEL, number - 1);
        engine->RequestSceneLoad(kGameScene);
        return Frame();
    }
    // One frame; its microseconds.
    double Frame() {
        auto begin = Clock::now();
        engine->Tick(kFrame);
        return MicrosSince(begin);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    bool RoundOver() const {
        auto* bot = FindObjectOfType<AutoplayBot>();
        return !bot || bot->CurrentPhase() == AutoplayBot::Phase::Finished;
    }
    int LevelCount() const {
        auto* manager = FindObjectOfType<LevelManager>();
        return manager ? static_cast<int>(manager->levels.size()) : 0;
    }

    std::unique_ptr<Engine> engine;

private:
    std::filesystem::path dataDir;
};

double PhaseMicros(const FrameProfile::Seconds& sums, FramePhase phase, double frames) {
    return sums[static_cast<int>(phase)] * 1e6 / frames;
}

// Deactivates the level being played and times its activation again, the navigation bake it
// causes included, as the level manager activates it when the scene loads.
double ActivationMicros(Game& game, int number) {
    auto* manager = FindObjectOfType<LevelManager>();
    if (!manager || number > static_cast<int>(manager->levels.size()) || !manager->levels[number - 1])
        return 0;
    GameObject& level = manager->levels[number - 1]->gameObject();
    level.SetActive(false);
    game.Frame();
    auto begin = Clock::now();
    level.SetActive(true);
    NavSystem::Current()->Grid();
    return MicrosSince(begin);
}

void Simulated() {
    int levels = 1;
    for (int number = 1; number <= levels; ++number) {
        Game game(nullptr);
        double loadFrame = game.Load(number);
        levels = game.LevelCount();
        std::vector<double> firstFrames;
        firstFrames.push_back(game.Frame());
        // The load frame's navigation phase, its bake: read once the next frame has run.
        const double loadNavigation =
            FrameProfile::LastFrame()[static_cast<int>(FramePhase::Navigation)] * 1e6;
        for (int i = 1; i < 10; ++i) firstFrames.push_back(game.Frame());
        game.Frames(kWarmUpFrames);
        auto& physics = *game.engine->GetSystem<PhysicsSystem>();
        double bulletBefore = physics.BulletStepSeconds();
        std::vector<double> frames;
        frames.reserve(kSimFrames);  // the list's growth is not the frames'
        int64_t allocations = 0;
        // Each phase's share; a frame's phases are read once the next frame has begun.
        FrameProfile::Seconds phases{};
        while (static_cast<int>(frames.size()) < kSimFrames && !game.RoundOver()) {
            test::AllocationCount count;
            frames.push_back(game.Frame());
            allocations += count.Count();
            for (int k = 0; k < FrameProfile::phaseCount; ++k) phases[k] += FrameProfile::LastFrame()[k];
        }
        double bulletMicros = (physics.BulletStepSeconds() - bulletBefore) * 1e6;
        const NavGrid& grid = NavSystem::Current()->Grid();
        double sum = 0;
        for (double f : frames) sum += f;
        const double n = std::max<double>(1, static_cast<double>(frames.size()));
        fmt::print(
            "{{\"row\": \"sim\", \"level\": {}, \"frames\": {}, \"frame_us\": {:.1f}, \"frame_median_us\": "
            "{:.1f}, "
            "\"frame_max_us\": {:.1f}, \"bullet_us\": {:.1f}, \"ratio\": {:.2f}, \"allocations_per_frame\": "
            "{:.2f}, "
            "\"load_frame_us\": {:.0f}, \"first_frames_max_us\": {:.0f}, \"activation_us\": {:.0f}, "
            "\"load_navigation_us\": {:.0f}, "
            "\"grid_cells\": {}, \"phases_us\": {{\"update\": {:.1f}, \"input\": {:.1f}, \"physics\": "
            "{:.1f}, "
            "\"animation\": {:.1f}, \"navigation\": {:.1f}, \"ui\": {:.1f}, \"render\": {:.1f}}}}}\n",
            number, frames.size(), sum / n, Median(frames), Max(frames), bulletMicros / n,
            bulletMicros > 0 ? sum / bulletMicros : 0, static_cast<double>(allocations) / n, loadFrame,
            Max(firstFrames), ActivationMicros(game, number), loadNavigation, grid.Width() * grid.Depth(),
            PhaseMicros(phases, FramePhase::Update, n), PhaseMicros(phases, FramePhase::Input, n),
            PhaseMicros(phases, FramePhase::Physics, n), PhaseMicros(phases, FramePhase::Animation, n),
            PhaseMicros(phases, FramePhase::Navigation, n), PhaseMicros(phases, FramePhase::UI, n),
            PhaseMicros(phases, FramePhase::Render, n));
    }
}

std::unique_ptr<GraphicsContext> Offscreen(int width, int height) {
    GraphicsContext::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    return GraphicsContext::Create(settings);
}

void Rendered() {
    auto context = Offscreen(1080, 1920);
    if (!context) {
        fmt::print("{{\"row\": \"render\", \"error\": \"no offscreen GL context\"}}\n");
        return;
    }
    int levels = 1;
    for (int number = 1; number <= levels; ++number) {
        Game game(context.get());
        auto& render = *game.engine->GetSystem<RenderSystem>();
        // The warm-up plays undrawn; a few drawn frames then upload what the level shows.
        render.drawOnlyCaptures = true;
        game.Load(number);
        levels = game.LevelCount();
        game.Frames(kWarmUpFrames);
        render.drawOnlyCaptures = false;
        game.Frames(kDrawnWarmUpFrames);
        glFinish();
        std::vector<double> frames;
        frames.reserve(kDrawnFrames);  // the list's growth is not the frames'
        int64_t allocations = 0;
        for (int i = 0; i < kDrawnFrames; ++i) {
            test::AllocationCount count;
            auto begin = Clock::now();
            game.engine->Tick(kFrame);
            glFinish();
            frames.push_back(MicrosSince(begin));
            allocations += count.Count();
        }
        const RenderStats& stats = render.Stats();
        fmt::print(
            "{{\"row\": \"render\", \"level\": {}, \"width\": {}, \"height\": {}, \"frame_median_us\": "
            "{:.0f}, "
            "\"frame_min_us\": {:.0f}, \"draw_calls\": {}, \"shadow_draw_calls\": {}, \"triangles\": {}, "
            "\"allocations_per_frame\": {:.2f}}}\n",
            number, Screen::width, Screen::height, Median(frames),
            *std::min_element(frames.begin(), frames.end()), stats.drawCalls, stats.shadowDrawCalls,
            stats.triangles, static_cast<double>(allocations) / kDrawnFrames);
    }
}

// As the host starts headless: the offscreen surface, the engine, the first scene; then frames
// until level 1 of the game scene is drawn. The bot taps through the menus as a player would.
void StartUp() {
    auto context = Offscreen(540, 960);
    Game game(context.get());
    auto& render = *game.engine->GetSystem<RenderSystem>();
    PlayerPrefs::SetInt(PrefKeys::LEVEL, 0);
    game.engine->LoadSceneNow(0);
    int frames = 0;
    while (frames < 60 * 60 && !(SceneManager::GetActiveScene().buildIndex == kGameScene &&
                                 render.Stats().drawCalls > 0 && FindObjectOfType<LevelManager>())) {
        game.Frame();
        ++frames;
    }
    if (context) glFinish();
    fmt::print("{{\"row\": \"startup\", \"first_level_frame_us\": {:.0f}, \"frames\": {}, \"drawn\": {}}}\n",
               MicrosSince(processEntered), frames, context != nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Stdout carries the figures alone.
    Debug::SetConsoleEnabled(false);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "sim") {
        Simulated();
    } else if (mode == "render") {
        Rendered();
    } else if (mode == "startup") {
        StartUp();
    } else {
        fmt::print(stderr, "usage: {} sim | render | startup\n", argv[0]);
        return 2;
    }
    return 0;
}
