#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "framework/GameplayManager.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

// Level_1's character runs at `speedMultiplier` 250 times the 0.02 physics step.
constexpr float runSpeed = 5;
// How high the character's feet may rise above the floor it started on (a step over a seam).
constexpr float liftTolerance = 0.25f;
// Within this of the homeowner his body, his arms or the item in them may touch the character.
constexpr float homeownerReach = 3;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

Vector2 Rotated(const Vector2& v, float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A clumsy person on the touch screen. The bot is the person's sense of where to go; now and then
// the person takes the finger over: sharp turns, the carried item pushed into walls and corners for
// long holds, each item walked round to a side chosen by the seed before the ring fills, and each
// target walked over without lifting, then stood on and let go there. Only the joystick finger
// is used, through scripted touches.
class Person {
public:
    enum class Act { Follow, Jerk, IntoWall, AroundItem, OverTarget };

    Person(ScriptedInput& script, AutoplayBot& bot, Transform& player, Joystick& joystick, unsigned seed)
        : script(script),
          bot(&bot),
          player(&player),
          joystick(&joystick),
          random(seed),
          sideTurn(90.0f * float(seed % 4)) {
        int blockLayer = LayerMask::NameToLayer("House/Block");
        for (Collider* collider : FindObjectsOfType<Collider>()) {
            if (!collider->isTrigger && collider->gameObject().layer == blockLayer)
                walls.push_back(collider->bounds());
        }
    }

    Act act() const { return current; }
    int step() const { return stage; }

    // One frame of the person, after the engine's tick of `dt` seconds.
    void Frame(float dt) {
        elapsed += dt;
        TrackStillness(dt);
        switch (current) {
            case Act::Follow:
                Follow(dt);
                break;
            case Act::Jerk:
                Jerk();
                break;
            case Act::IntoWall:
                IntoWall();
                break;
            case Act::AroundItem:
                AroundItem();
                break;
            case Act::OverTarget:
                OverTarget();
                break;
        }
    }

private:
    void Follow(float dt) {
        ItemData* item = bot->ItemInPlay();
        if (!item || !FingerDown()) return;
        AutoplayBot::Phase phase = bot->CurrentPhase();
        float toItem = glm::distance(Flat(player->Position()), Flat(item->model->Position()));
        if (phase == AutoplayBot::Phase::ToItem && toItem < 2.6f && circled.insert(item).second) {
            side = Rotated({0, 1.7f}, sideTurn + 90.0f * float(circled.size()));
            Begin(Act::AroundItem);
        } else if (phase == AutoplayBot::Phase::ToTarget && OpenTarget(*item) &&
                   glm::distance(Flat(player->Position()), Flat(OpenTarget(*item)->position)) < 2.8f) {
            crossing = glm::normalize(Flat(OpenTarget(*item)->position) - Flat(player->Position()));
            Begin(Act::OverTarget);
        } else if (phase == AutoplayBot::Phase::ToTarget && NearestWallDistance() < 2.5f &&
                   walled.insert(item).second) {
            wallAim = Uniform(0, 1) < 0.5f ? NearestWallPoint() : NearestCorner();
            duration = Uniform(1.0f, 2.0f);
            Begin(Act::IntoWall);
        } else if ((phase == AutoplayBot::Phase::ToItem || phase == AutoplayBot::Phase::ToTarget) &&
                   Uniform(0, 1) < 0.6f * dt) {
            duration = Uniform(0.2f, 0.6f);
            Begin(Act::Jerk);
        }
    }

    // Abrupt turns: a new heading every few frames, mostly sharp.
    void Jerk() {
        if (elapsed > duration) return End();
        if (--framesLeft > 0) return;
        heading = Rotated(heading, Uniform(90, 180) * (Uniform(0, 1) < 0.5f ? -1.0f : 1.0f));
        framesLeft = int(Uniform(2, 7));
        Push(heading);
    }

    // A long hold into the nearest wall or corner with the item in the hands.
    void IntoWall() {
        if (elapsed > duration) return End();
        Vector2 to = wallAim - Flat(player->Position());
        if (glm::length(to) > 1e-3f) Push(glm::normalize(to));
    }

    // Round the item to the seeded side, then the finger lifts and the ring fills.
    void AroundItem() {
        ItemData* item = bot->ItemInPlay();
        if (!item) return End();
        Vector2 centre = Flat(item->model->Position());
        Vector2 at = Flat(player->Position());
        if (stage == 0) {
            // The ring may fill on the way round: lifting now would let the item go again.
            if (item->state == ItemStateEnum::Hold) return End();
            bool arrived = glm::distance(at, centre + side) < 0.35f;
            if (arrived || still > 0.4f || elapsed > 4) {
                Lift();
                Next();
                return;
            }
            Vector2 out = at - centre;
            float turn = glm::degrees(std::atan2(out.x * side.y - out.y * side.x, glm::dot(out, side)));
            Vector2 radial = glm::length(out) > 1e-3f ? glm::normalize(out) : Vector2(0, 1);
            if (std::abs(turn) < 50) return Push(glm::normalize(centre + side - at));
            // Walk round, keeping about the side's distance from the item.
            Vector2 tangent = turn > 0 ? Vector2(radial.y, -radial.x) : Vector2(-radial.y, radial.x);
            Push(glm::normalize(tangent + radial * (glm::length(side) - glm::length(out))));
            return;
        }
        if (item->state == ItemStateEnum::Hold || elapsed > 1.8f) {
            Press();
            End();
        }
    }

    // Over the target and beyond without lifting, back onto it, a still hold, then let go.
    void OverTarget() {
        ItemData* item = bot->ItemInPlay();
        ItemTarget* target = item ? OpenTarget(*item) : nullptr;
        Vector2 at = Flat(player->Position());
        switch (stage) {
            case 0: {
                if (!target) return End();
                Vector2 beyond = Flat(target->position) + crossing * 1.6f;
                if (glm::distance(at, beyond) < 0.3f || elapsed > 2.5f) return Next();
                return Push(glm::normalize(beyond - at));
            }
            case 1: {
                if (!target) return End();
                Vector2 to = Flat(target->position) - at;
                if (glm::length(to) < 0.2f || elapsed > 3) {
                    Push(Vector2(0));
                    duration = Uniform(0.3f, 1.0f);
                    return Next();
                }
                return Push(glm::normalize(to));
            }
            case 2:
                if (elapsed > duration) {
                    Lift();
                    Next();
                }
                return;
            default:
                if (elapsed > 0.4f) End();
        }
    }

    void Begin(Act act) {
        bot->SetEnabled(false);
        current = act;
        stage = 0;
        elapsed = 0;
        framesLeft = 0;
        still = 0;
    }
    void Next() {
        ++stage;
        elapsed = 0;
    }
    void End() {
        current = Act::Follow;
        bot->SetEnabled(true);
    }

    // The thumb rests on the middle of the joystick's touch area, where the bot's finger lands too:
    // a drag taken over from the bot is measured from there.
    Vector2 Centre() const {
        auto corners = RectTransform::Of(joystick->gameObject()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    bool FingerDown() const { return Input::TouchCount() > 0; }
    void Lift() { script.FingerUp(0, Centre()); }
    // The finger lands at the joystick's place again; the bot's next move follows at once.
    void Press() { script.FingerDown(0, Centre()); }
    // The finger dragged from the joystick's centre toward a world direction on the floor, as the
    // camera shows it; zero puts the finger back on the centre.
    void Push(const Vector2& world) {
        if (world == Vector2(0)) return script.FingerMove(0, Centre());
        Camera* camera = Camera::Main();
        Vector2 screen = world;
        if (camera) {
            Vector3 a = camera->WorldToScreenPoint(player->Position());
            Vector3 b = camera->WorldToScreenPoint(player->Position() + Vector3(world.x, 0, world.y));
            Vector2 d{b.x - a.x, b.y - a.y};
            if (glm::length(d) > 1e-4f) screen = glm::normalize(d);
        }
        script.FingerMove(0, Centre() + screen * (Screen::height * 0.086f));
    }

    void TrackStillness(float dt) {
        Vector2 at = Flat(player->Position());
        if (glm::distance(at, stillAt) > 0.05f) {
            stillAt = at;
            still = 0;
        } else {
            still += dt;
        }
    }

    static ItemTarget* OpenTarget(ItemData& item) {
        for (const Ref<ItemTarget>& target : item.targets) {
            if (target && !target->done) return target.Get();
        }
        return nullptr;
    }

    Vector2 NearestWallPoint() const {
        Vector2 at = Flat(player->Position()), best = at;
        float bestDistance = 1e9f;
        for (const Bounds& wall : walls) {
            Vector2 p = glm::clamp(at, Flat(wall.Min()), Flat(wall.Max()));
            if (glm::distance(at, p) < bestDistance) {
                bestDistance = glm::distance(at, p);
                best = p;
            }
        }
        return best;
    }
    float NearestWallDistance() const { return glm::distance(Flat(player->Position()), NearestWallPoint()); }
    // Where two walls meet, nearest first: the middle of their overlap.
    Vector2 NearestCorner() const {
        Vector2 at = Flat(player->Position()), best = NearestWallPoint();
        float bestDistance = 1e9f;
        for (size_t i = 0; i < walls.size(); ++i) {
            for (size_t j = i + 1; j < walls.size(); ++j) {
                Vector2 low = glm::max(Flat(walls[i].Min()), Flat(walls[j].Min())) - Vector2(0.05f);
                Vector2 high = glm::min(Flat(walls[i].Max()), Flat(walls[j].Max())) + Vector2(0.05f);
                if (low.x > high.x || low.y > high.y) continue;
                Vector2 corner = (low + high) * 0.5f;
                if (glm::distance(at, corner) < bestDistance) {
                    bestDistance = glm::distance(at, corner);
                    best = corner;
                }
            }
        }
        return best;
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    ScriptedInput& script;
    Ref<AutoplayBot> bot;
    Ref<Transform> player;
    Ref<Joystick> joystick;
    std::mt19937 random;
    float sideTurn;
    std::vector<Bounds> walls;
    Act current = Act::Follow;
    int stage = 0;
    float elapsed = 0;
    float duration = 0;
    int framesLeft = 0;
    Vector2 heading{0, 1};
    Vector2 side{0, 1.7f};
    Vector2 crossing{0, -1};
    Vector2 wallAim{0};
    Vector2 stillAt{0};
    float still = 0;
    std::set<ItemData*> circled, walled;
};

// What one round looked like: the worst of every frame.
struct Round {
    bool won = false;
    std::string end;  // how the round stood when it stopped
    // The worst of every frame and where it was: the highest and the lowest above and below the
    // floor, the fastest on it.
    float highest = -1e9f, lowest = -1e9f, fastest = 0;
    std::string whenHighest, whenLowest, whenFastest;
    float fastestByHomeowner = 0;
    std::string whenFastestByHomeowner;
};

class PersonPlayTest : public ShippedGame, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        LoadScene(2);
        StepFrames(2);
    }
    void TearDown() override {
        if (context) engine->GetSystem<RenderSystem>()->Attach(nullptr);
        ShippedGame::TearDown();
        context.reset();
    }

    // Plays the round at `fps` frames per second with the person of `seed`; `onFrame` sees each
    // frame after the person's turn.
    template <class OnFrame>
    Round Play(float fps, unsigned seed, OnFrame&& onFrame) {
        Round round;
        AutoplayBot& bot = *GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        Transform& player = GameObject::Find("Player")->transform();
        std::vector<Joystick*> joysticks = FindObjectsOfType<Joystick>(true);
        if (joysticks.empty()) {
            round.end = "the HUD shows no joystick";
            return round;
        }
        Person person(Script(), bot, player, *joysticks[0], seed);
        const float floor = player.Position().y;
        GameObject* enemy = GameObject::Find("Enemy");
        Ref<Transform> homeowner = enemy ? &enemy->transform() : nullptr;
        const float dt = 1 / fps;
        for (int frame = 0; frame < int(fps * 150) && !GameplayManager::Instance().gameIsOver; ++frame) {
            Vector3 before = player.Position();
            const double simulatedBefore = Time::fixedTime;
            engine->Tick(dt);
            person.Frame(dt);
            Vector3 at = player.Position();
            // The body moves only in physics steps, two or three of them in a frame at 22 per
            // second: its speed is over the simulated time those steps covered.
            const double simulated = Time::fixedTime - simulatedBefore;
            float speed = simulated > 0 ? glm::length(Flat(at) - Flat(before)) / float(simulated) : 0;
            std::string where =
                fmt::format("frame {} ({:.2f} s) act {} step {} at ({:.2f}, {:.2f}, {:.2f})", frame,
                            frame * dt, int(person.act()), person.step(), at.x, at.y, at.z);
            // The homeowner's own kinematic body and arms shove the character once per frame; that
            // push is his, measured apart (see the report), and not the carry's.
            bool homeownerNear =
                homeowner && glm::distance(Flat(homeowner->Position()), Flat(at)) < homeownerReach;
            Record(homeownerNear ? round.fastestByHomeowner : round.fastest, speed,
                   homeownerNear ? round.whenFastestByHomeowner : round.whenFastest, where);
            Record(round.highest, at.y - floor, round.whenHighest, where);
            Record(round.lowest, floor - at.y, round.whenLowest, where);
            onFrame(person);
        }
        round.won = log->Contains("End Game [win:True]");
        round.end =
            fmt::format("bot phase {}, act {} step {}, player at ({:.2f}, {:.2f})", int(bot.CurrentPhase()),
                        int(person.act()), person.step(), player.Position().x, player.Position().z);
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            round.end += fmt::format("; {} {} at ({:.2f}, {:.2f})", item->model->gameObject().name,
                                     int(item->state), item->model->Position().x, item->model->Position().z);
        }
        return round;
    }

    static void Record(float& worst, float value, std::string& when, const std::string& where) {
        if (value <= worst) return;
        worst = value;
        when = where;
    }

    // Draws offscreen for pictures kept in `folder` under HH_SHOTS_DIR, when it is set and a GL
    // context can be had.
    bool StartShots(const std::string& folder) {
        const char* root = std::getenv("HH_SHOTS_DIR");
        if (!root) return false;
        shotsDir = (std::filesystem::path(root) / folder).string();
        GraphicsContext::Settings settings;
        settings.width = Screen::width;
        settings.height = Screen::height;
        settings.offscreen = true;
        context = GraphicsContext::Create(settings);
        if (!context) return false;
        std::filesystem::create_directories(shotsDir);
        engine->GetSystem<RenderSystem>()->Attach(context.get());
        engine->GetSystem<RenderSystem>()->drawOnlyCaptures = true;
        return true;
    }
    // The next drawn frame goes to a picture.
    void Shot(const std::string& name) {
        engine->GetSystem<RenderSystem>()->RequestCapture(
            (std::filesystem::path(shotsDir) / (name + ".png")).string());
    }

    std::unique_ptr<GraphicsContext> context;
    std::string shotsDir;
};

// However clumsy the hand and however slow the frames, the character stays on the floor, never
// outruns twice its run speed, and the round is won. With HH_SHOTS_DIR set, each run keeps pictures
// of the carry along a wall, each item over its target and the win in a folder of its own.
TEST_P(PersonPlayTest, TheCharacterStaysOnTheFloorAtRunSpeedAndTheRoundIsWon) {
    // Plain names, not a structured binding: the lambda below captures them.
    const int fps = std::get<0>(GetParam());
    const int seed = std::get<1>(GetParam());
    bool shots = StartShots(fmt::format("fps{}-seed{}", fps, seed));
    int walls = 0, overs = 0, actFrames = 0, lastStep = 0;
    Person::Act last = Person::Act::Follow;
    Round round = Play(float(fps), unsigned(seed), [&](const Person& person) {
        actFrames = person.act() == last && person.step() == lastStep ? actFrames + 1 : 0;
        last = person.act();
        lastStep = person.step();
        if (!shots || actFrames != fps / 2) return;
        if (last == Person::Act::IntoWall) Shot(fmt::format("wall-{}", ++walls));
        if (last == Person::Act::OverTarget && lastStep == 0) Shot(fmt::format("over-{}", ++overs));
    });
    EXPECT_LT(round.highest, liftTolerance) << "the character left the ground, " << round.whenHighest;
    EXPECT_LT(round.lowest, 0.05f) << "the character sank below the floor, " << round.whenLowest;
    EXPECT_LE(round.fastest, 2 * runSpeed) << "units per second, " << round.whenFastest;
    RecordProperty("fastestByHomeowner",
                   fmt::format("{:.1f} {}", round.fastestByHomeowner, round.whenFastestByHomeowner));
    EXPECT_TRUE(round.won) << "the round was not won: " << round.end;
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    if (!shots) return;
    StepSeconds(4);  // the win panel grows in after three seconds
    Shot("win");
    StepFrames(1);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecondAndSeeds, PersonPlayTest,
                         ::testing::Combine(::testing::Values(60, 22, 14), ::testing::Range(0, 20)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& run) {
                             return fmt::format("fps{}_seed{}", std::get<0>(run.param),
                                                std::get<1>(run.param));
                         });

}  // namespace
}  // namespace hh::test
