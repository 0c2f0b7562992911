#include "autoplay/AutoplayBot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "framework/GameplayManager.h"
#include "heist/ItemData.h"
#include "heist/ItemStateEnum.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace hh;

namespace {

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

// Walls as seen from the floor: static solid boxes that rise into the player's height band.
std::vector<Bounds> Walls(float feet) {
    std::vector<Bounds> walls;
    for (Collider* collider : FindObjectsOfType<Collider>()) {
        if (collider->isTrigger || collider->attachedRigidbody()) continue;
        Bounds box = collider->bounds();
        if (box.Max().y > feet + 0.3f && box.Min().y < feet + 2.0f) walls.push_back(box);
    }
    return walls;
}

// A* over a square grid on XZ, 8-connected without cutting blocked corners.
struct Grid {
    Vector2 origin{0};
    float cell = 0.25f;
    int width = 0, height = 0;
    std::vector<bool> blocked;

    int Index(int x, int z) const { return z * width + x; }
    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < height; }
    bool Free(int x, int z) const { return Inside(x, z) && !blocked[Index(x, z)]; }
    glm::ivec2 CellOf(const Vector2& p) const {
        return {int(std::floor((p.x - origin.x) / cell)), int(std::floor((p.y - origin.y) / cell))};
    }
    Vector2 Centre(int i) const { return origin + Vector2((i % width) + 0.5f, (i / width) + 0.5f) * cell; }
    // The free cell nearest to `c` (breadth first), or -1.
    int NearestFree(glm::ivec2 c) const {
        c = glm::clamp(c, glm::ivec2(0), glm::ivec2(width - 1, height - 1));
        std::vector<bool> seen(blocked.size());
        std::queue<glm::ivec2> open;
        open.push(c);
        seen[Index(c.x, c.y)] = true;
        while (!open.empty()) {
            glm::ivec2 at = open.front();
            open.pop();
            if (!blocked[Index(at.x, at.y)]) return Index(at.x, at.y);
            for (glm::ivec2 step :
                 {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                glm::ivec2 next = at + step;
                if (!Inside(next.x, next.y) || seen[Index(next.x, next.y)]) continue;
                seen[Index(next.x, next.y)] = true;
                open.push(next);
            }
        }
        return -1;
    }
    std::vector<Vector2> Path(int start, int goal) const {
        std::vector<float> cost(blocked.size(), std::numeric_limits<float>::max());
        std::vector<int> from(blocked.size(), -1);
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        auto guess = [&](int i) { return glm::distance(Centre(i), Centre(goal)); };
        cost[start] = 0;
        open.push({guess(start), start});
        while (!open.empty()) {
            int at = open.top().second;
            open.pop();
            if (at == goal) break;
            int x = at % width, z = at / width;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((!dx && !dz) || !Free(x + dx, z + dz)) continue;
                    if (dx && dz && (!Free(x + dx, z) || !Free(x, z + dz))) continue;
                    int next = Index(x + dx, z + dz);
                    float step = cost[at] + ((dx && dz) ? 1.414f : 1.0f);
                    if (step >= cost[next]) continue;
                    cost[next] = step;
                    from[next] = at;
                    open.push({step + guess(next), next});
                }
            }
        }
        std::vector<Vector2> points;
        if (from[goal] < 0 && goal != start) return points;
        for (int i = goal; i != -1; i = from[i]) points.push_back(Centre(i));
        std::reverse(points.begin(), points.end());
        return points;
    }
};

}  // namespace

ScriptedInput* AutoplayBot::Script() const {
    Engine* engine = Engine::Current();
    InputSystem* input = engine ? engine->GetSystem<InputSystem>() : nullptr;
    return input ? &input->Script() : nullptr;
}

Transform* AutoplayBot::FindPlayer() {
    if (!player) {
        GameObject* found = GameObject::Find("Player");
        if (found) player = found->transform();
    }
    return player.Get();
}

// The joystick sits where the thumb rests: low on the right of a portrait screen.
Vector2 AutoplayBot::JoystickCentre() const {
    return {Screen::width * 0.78f, Screen::height * 0.167f};
}

Vector2 AutoplayBot::ScreenDirection(const Vector2& worldDirection) const {
    Camera* camera = Camera::Main();
    Transform* body = player.Get();
    if (!camera || !body) return worldDirection;
    Vector3 at = body->Position();
    Vector3 a = camera->WorldToScreenPoint(at);
    Vector3 b = camera->WorldToScreenPoint(at + Vector3(worldDirection.x, 0, worldDirection.y));
    Vector2 d{b.x - a.x, b.y - a.y};
    return glm::length(d) > 1e-4f ? glm::normalize(d) : worldDirection;
}

float AutoplayBot::CarryClearance() const {
    float halfSide = 0;
    for (const Ref<Collider>& collider : item->colliders) {
        auto* box = dynamic_cast<BoxCollider*>(collider.Get());
        if (!box) continue;
        Vector3 size = box->size * glm::abs(box->transform().LossyScale());
        halfSide = std::max(halfSide, std::max(size.x, size.z) * 0.5f);
    }
    return std::max(carryClearance, halfSide + carryMargin);
}

void AutoplayBot::Press() {
    if (pressed) return;
    Script()->FingerDown(0, JoystickCentre());
    pressed = true;
    settleFrames = 2;
}

void AutoplayBot::Lift() {
    if (!pressed) return;
    Script()->FingerUp(0, JoystickCentre());
    pressed = false;
}

void AutoplayBot::Plan(const Vector2& from, const Vector2& goal, float wallClearance) {
    path.clear();
    waypoint = 0;
    replanTimer = 0.5f;
    std::vector<Bounds> walls = Walls(player->Position().y);
    Vector2 low = glm::min(from, goal) - Vector2(4), high = glm::max(from, goal) + Vector2(4);
    for (const Bounds& wall : walls) {
        low = glm::min(low, Flat(wall.Min()));
        high = glm::max(high, Flat(wall.Max()));
    }
    Grid grid;
    grid.origin = low;
    grid.cell = cellSize;
    grid.width = int(std::ceil((high.x - low.x) / cellSize));
    grid.height = int(std::ceil((high.y - low.y) / cellSize));
    grid.blocked.assign(size_t(grid.width) * grid.height, false);
    for (int i = 0; i < grid.width * grid.height; ++i) {
        Vector2 c = grid.Centre(i);
        for (const Bounds& wall : walls) {
            Vector2 near = glm::clamp(c, Flat(wall.Min()), Flat(wall.Max()));
            if (glm::distance(near, c) < wallClearance) {
                grid.blocked[i] = true;
                break;
            }
        }
    }
    int start = grid.NearestFree(grid.CellOf(from));
    int end = grid.NearestFree(grid.CellOf(goal));
    if (start < 0 || end < 0) return;
    path = grid.Path(start, end);
    path.push_back(goal);
}

bool AutoplayBot::Steer(const Vector2& goal, float reach, float wallClearance) {
    Vector2 at = Flat(player->Position());
    if (glm::distance(at, goal) <= reach) return true;
    Press();
    if (settleFrames > 0) {
        --settleFrames;
        return false;
    }
    replanTimer -= Time::deltaTime;
    if (path.empty() || replanTimer <= 0) Plan(at, goal, wallClearance);
    if (path.empty()) return false;
    while (waypoint + 1 < path.size() && glm::distance(at, path[waypoint]) < cellSize * 1.5f) ++waypoint;
    Vector2 toward = path[waypoint] - at;
    if (glm::length(toward) < 1e-4f) return false;
    Script()->FingerMove(
        0, JoystickCentre() + ScreenDirection(glm::normalize(toward)) * (Screen::height * 0.086f));
    return false;
}

void AutoplayBot::Choose() {
    item = nullptr;
    target = nullptr;
    path.clear();
    float best = std::numeric_limits<float>::max();
    for (ItemData* data : FindObjectsOfType<ItemData>()) {
        if (!data->isEnable || data->state == ItemStateEnum::Done || !data->model) continue;
        for (const Ref<ItemTarget>& open : data->targets) {
            if (!open || open->done) continue;
            float distance = glm::distance(player->Position(), data->model->Position());
            if (distance >= best) continue;
            best = distance;
            item = *data;
            target = open;
        }
    }
    current = item ? Phase::ToItem : Phase::Finished;
    itemReach = 0.6f;
    stuckTimer = 0;
}

void AutoplayBot::AttachOnLoad(Engine& engine) {
    engine.SceneLoaded() += [](Scene&) {
        if (FindObjectsOfType<GameplayManager>().empty() || !FindObjectsOfType<AutoplayBot>().empty()) return;
        GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
    };
}

void AutoplayBot::Update() {
    if (!Script() || !FindPlayer()) return;
    GameplayManager& game = GameplayManager::Instance();
    if (game.gameIsOver && current != Phase::Finished) {
        Lift();
        current = Phase::Finished;
    }
    timer -= Time::deltaTime;
    switch (current) {
        case Phase::WaitStart:
            if (game.gameStarted) {
                current = Phase::Choose;
            } else if (timer <= 0) {
                Script()->Tap({Screen::width * 0.5f, Screen::height * 0.79f});
                timer = 1;
            }
            break;
        case Phase::Choose:
            Choose();
            break;
        case Phase::ToItem: {
            if (!item || item->state == ItemStateEnum::Done) {
                current = Phase::Choose;
                break;
            }
            // The item itself stops the player; standing still beside it is as close as it gets.
            Vector2 goal = Flat(item->model->Position());
            Vector2 at = Flat(player->Position());
            if (glm::distance(at, stuckAt) > 0.1f) {
                stuckAt = at;
                stuckTimer = 0;
            } else {
                stuckTimer += Time::deltaTime;
            }
            bool blocked = stuckTimer > 0.4f && glm::distance(at, goal) < 3;
            if (Steer(goal, itemReach, clearance) || blocked) {
                Lift();
                current = Phase::Filling;
                timer = 1.6f;
            }
            break;
        }
        case Phase::Filling:
            if (item && item->state == ItemStateEnum::Hold) {
                current = Phase::ToTarget;
                path.clear();
            } else if (timer <= 0) {
                // No ring: push on toward the item and try again.
                current = Phase::ToItem;
                itemReach = std::max(0.0f, itemReach - 0.3f);
                stuckTimer = 0;
                path.clear();
            }
            break;
        case Phase::ToTarget:
            if (!item || item->state != ItemStateEnum::Hold || !target || target->done) {
                Lift();
                current = Phase::Choose;
            } else if (Steer(Flat(target->position), 0.3f, CarryClearance())) {
                Lift();
                current = Phase::Releasing;
                timer = 0.3f;
            }
            break;
        case Phase::Releasing:
            if (timer <= 0) current = Phase::Choose;
            break;
        case Phase::Finished:
            break;
    }
}
