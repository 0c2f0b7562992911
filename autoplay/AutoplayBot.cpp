#include "autoplay/AutoplayBot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "autoplay/AutoplayRun.h"
#include "autoplay/ScreenTouch.h"
#include "enemy/EnemyData.h"
#include "framework/GameplayManager.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemStateEnum.h"
#include "heist/ItemTarget.h"
#include "heist/PlayerTaker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiPanel_Lose.h"
#include "ui/UiPanel_Start.h"
#include "ui/UiPanel_Win.h"

using namespace hh;

namespace {

// A planned corner counts as reached this close.
constexpr float cornerReach = 0.35f;
// The second approach to an item aims this close.
constexpr float closestReach = 0.3f;
// A new approach to an item starts after walking this long toward its target.
constexpr float backOffTime = 1.5f;
// The cones the plan keeps clear of, as cells of this side, this tall from the feet.
constexpr float coneCell = 0.5f;
constexpr float coneHeight = 1.5f;
// Where sight rays meet walls, above the feet.
constexpr float eyeHeight = 0.5f;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

LayerMask Walls() {
    return LayerMask::GetMask("House/Block");
}

// The first shown component of type T, if any.
template <class T>
T* Shown() {
    T* shown = nullptr;
    VisitObjectsOfType<T>(false, [&shown](T* found) {
        if (found->gameObject().ActiveInHierarchy()) shown = found;
        return !shown;
    });
    return shown;
}

}  // namespace

ScriptedInput& AutoplayBot::Script() const {
    return ScreenTouch::Script();
}

bool AutoplayBot::FindPlayer() {
    if (player) return true;
    GameObject* found = GameObject::Find("Player");
    if (!found) return false;
    player = found->transform();
    playerTaker = found->GetComponentInChildren<PlayerTaker>();
    homeowners.clear();
    for (EnemyData* enemy : FindObjectsOfType<EnemyData>()) homeowners.emplace_back(*enemy);
    return true;
}

// The joystick's touch area, where the thumb rests.
Vector2 AutoplayBot::JoystickCentre() const {
    return ScreenTouch::Centre(joystick->gameObject());
}

// A full deflection: the ring's radius.
float AutoplayBot::JoystickReach() const {
    GameObject& ring = joystick->background ? joystick->background->gameObject() : joystick->gameObject();
    auto corners = RectTransform::Of(ring).GetWorldCorners();
    return std::abs(corners[2].x - corners[0].x) / 2;
}

Vector2 AutoplayBot::ScreenDirection(const Vector2& worldDirection) const {
    Camera* camera = Camera::Main();
    if (!camera) return worldDirection;
    Vector3 at = player->Position();
    Vector3 a = camera->WorldToScreenPoint(at);
    Vector3 b = camera->WorldToScreenPoint(at + Vector3(worldDirection.x, 0, worldDirection.y));
    Vector2 d{b.x - a.x, b.y - a.y};
    return glm::length(d) > 1e-4f ? glm::normalize(d) : worldDirection;
}

float AutoplayBot::CarryClearance(const ItemData& carried) const {
    float halfSide = 0;
    for (const Ref<Collider>& collider : carried.colliders) {
        auto* box = dynamic_cast<BoxCollider*>(collider.Get());
        if (!box) continue;
        Vector3 size = box->size * glm::abs(box->transform().LossyScale());
        halfSide = std::max(halfSide, std::max(size.x, size.z) * 0.5f);
    }
    return std::max(carryClearance, halfSide + carryMargin);
}

void AutoplayBot::BakeCarryGrids() {
    FindObjectsOfType(itemScratch);
    const Vector2 at = Flat(player->Position());
    for (const ItemData* data : itemScratch) Route(at, at, CarryClearance(*data), {}, route);
}

void AutoplayBot::Press() {
    if (pressed) return;
    if (!joystick) joystick = Shown<Joystick>();
    if (!joystick) {
        Debug::LogError("AutoplayBot: no joystick is shown to steer with");
        return;
    }
    pressedAt = JoystickCentre();
    Script().FingerDown(0, pressedAt);
    pressed = true;
    settleFrames = 2;
}

void AutoplayBot::Lift() {
    if (!pressed) return;
    Script().FingerUp(0, pressedAt);
    pressed = false;
}

void AutoplayBot::Hold() {
    Press();
    if (pressed) Script().FingerMove(0, pressedAt);
}

// Furniture standing, lying or delivered (all but the item in play and what is carried) stops a
// carried item as a wall does. The grid for the bot's radius leaves out the navigation obstacles,
// and a dropped item's stays off until a homeowner puts it back: the plan adds the boxes itself.
void AutoplayBot::GatherFurniture(float feet) {
    obstacles.clear();
    FindObjectsOfType(itemScratch);
    for (ItemData* data : itemScratch) {
        if (data == item.Get() || data->state == ItemStateEnum::Hold) continue;
        for (const Ref<Collider>& collider : data->colliders) {
            if (!collider || collider->isTrigger) continue;
            Bounds box = collider->bounds();
            if (box.Max().y > feet + 0.3f && box.Min().y < feet + 2.0f) obstacles.push_back(box);
        }
    }
}

bool AutoplayBot::Watchful(const EnemyData& enemy) const {
    return enemy.sightEnable && !enemy.IsBusy() && enemy.sightTransform;
}

void AutoplayBot::AddCones(std::vector<Bounds>& boxes, float feet) {
    Vector2 at = Flat(player->Position());
    coneCells.clear();
    for (const Ref<EnemyData>& enemy : homeowners) {
        if (!enemy || !Watchful(*enemy) || Sees(*enemy, at, 0)) continue;
        const Transform& eyes = *enemy->sightTransform;
        Vector3 eye{eyes.Position().x, feet + eyeHeight, eyes.Position().z};
        MarkCone(*enemy, eye, Flat(eyes.Forward()));
    }
    std::sort(coneCells.begin(), coneCells.end());
    coneCells.erase(std::unique(coneCells.begin(), coneCells.end()), coneCells.end());
    // Cells next to each other along z in one column make one box: fewer boxes to carve.
    for (size_t first = 0; first < coneCells.size();) {
        size_t last = first;
        while (last + 1 < coneCells.size() && coneCells[last + 1].first == coneCells[first].first &&
               coneCells[last + 1].second == coneCells[last].second + 1)
            ++last;
        float x = static_cast<float>(coneCells[first].first) * coneCell;
        float z0 = (static_cast<float>(coneCells[first].second) - 0.5f) * coneCell;
        float z1 = (static_cast<float>(coneCells[last].second) + 0.5f) * coneCell;
        boxes.push_back(
            {{x, feet + coneHeight / 2, (z0 + z1) / 2}, {coneCell / 2, coneHeight / 2, (z1 - z0) / 2}});
        first = last + 1;
    }
}

void AutoplayBot::MarkCone(const EnemyData& enemy, const Vector3& eye, const Vector2& ahead) {
    if (glm::length(ahead) < 1e-4f) return;
    Vector3 forward{glm::normalize(ahead).x, 0, glm::normalize(ahead).y};
    float range = enemy.maxDistance + coneRangeMargin;
    float half = enemy.fovAngle / 2 + coneAngleMargin;
    // Rays no farther apart at the cone's end than a cell.
    int rays = std::max(2, static_cast<int>(std::ceil(glm::radians(2 * half) * range / coneCell)));
    for (int i = 0; i <= rays; ++i) {
        float angle = -half + 2 * half * static_cast<float>(i) / static_cast<float>(rays);
        Vector3 direction = math::AngleAxis(angle, math::Up) * forward;
        RaycastHit wall;
        float reach = Physics::Raycast(eye, direction, wall, range, Walls(), false) ? wall.distance : range;
        for (float d = 0; d <= reach; d += coneCell / 2) {
            Vector3 seen = eye + direction * d;
            coneCells.emplace_back(static_cast<int>(std::round(seen.x / coneCell)),
                                   static_cast<int>(std::round(seen.z / coneCell)));
        }
    }
}

bool AutoplayBot::Route(const Vector2& from, const Vector2& goal, float radius,
                        std::span<const Bounds> obstacles, NavPath& route) const {
    float y = player->Position().y;
    // Up to a tenth: the grid kept for each radius then serves items of about the same size.
    const float rounded = std::ceil(radius * 10 - 1e-3f) / 10;
    return Navigation::CalculatePath({from.x, y, from.y}, {goal.x, y, goal.y}, rounded, route, obstacles);
}

void AutoplayBot::Plan(const Vector2& from, const Vector2& goal, float radius) {
    path.clear();
    waypoint = 1;
    replanTimer = 0.5f;
    pathRoundCones = false;
    GatherFurniture(player->Position().y);
    if (!Route(from, goal, radius, obstacles, route)) {
        // Off the grid (pressed against a wall): straight at the goal until a plan works again.
        path = {from, goal};
        return;
    }
    // Carrying: round the cones when a way round reaches as near the goal as the way through.
    size_t furniture = obstacles.size();
    if (current == Phase::ToTarget) AddCones(obstacles, player->Position().y);
    if (obstacles.size() > furniture && Route(from, goal, radius, obstacles, round) &&
        glm::distance(Flat(round.corners.back()), goal) <=
            glm::distance(Flat(route.corners.back()), goal) + cornerReach) {
        std::swap(route, round);
        pathRoundCones = true;
    }
    for (const Vector3& corner : route.corners) path.push_back(Flat(corner));
    // The grid snaps the goal to its walkable cells; the last steps go to the goal itself.
    path.push_back(goal);
}

Vector2 AutoplayBot::PathAhead(float ahead) const {
    Vector2 at = Flat(player->Position());
    for (size_t k = waypoint; k < path.size(); ++k) {
        float step = glm::distance(at, path[k]);
        if (step >= ahead) return at + (path[k] - at) * (ahead / step);
        ahead -= step;
        at = path[k];
    }
    return at;
}

bool AutoplayBot::Steer(const Vector2& goal, float reach, float radius) {
    Vector2 at = Flat(player->Position());
    if (glm::distance(at, goal) <= reach) return true;
    Press();
    if (!pressed) return false;
    if (settleFrames > 0) {
        --settleFrames;
        return false;
    }
    replanTimer -= Time::deltaTime;
    if (path.empty() || replanTimer <= 0) Plan(at, goal, radius);
    while (waypoint + 1 < path.size() && glm::distance(at, path[waypoint]) < cornerReach) ++waypoint;
    Vector2 toward = path[waypoint] - at;
    if (glm::length(toward) < 1e-4f) return false;
    Push(Dodge(at, glm::normalize(toward)));
    return false;
}

Vector2 AutoplayBot::Dodge(const Vector2& at, const Vector2& toward) {
    if (glm::distance(at, steerStuckAt) > 0.1f) {
        steerStuckAt = at;
        steerStuckTimer = 0;
    } else {
        steerStuckTimer += Time::deltaTime;
    }
    // Pressed against a wall (a wide item caught in a doorway, say): a step aside turns the
    // player and what it carries, alternately to either side.
    if (steerStuckTimer > 1) {
        steerStuckTimer = 0;
        dodgeTimer = 0.6f;
        dodgeSide = -dodgeSide;
    }
    if (dodgeTimer <= 0) return toward;
    dodgeTimer -= Time::deltaTime;
    return glm::normalize(Vector2(-toward.y, toward.x) * dodgeSide - toward * 0.5f);
}

void AutoplayBot::Push(const Vector2& worldDirection) {
    Script().FingerMove(0, pressedAt + ScreenDirection(worldDirection) * JoystickReach());
}

bool AutoplayBot::HeldByPlayer(const ItemData& data) const {
    return data.state == ItemStateEnum::Hold && data.taker && data.taker.Get() == playerTaker.Get();
}

bool AutoplayBot::Claimed(const ItemData& data) const {
    if (data.state == ItemStateEnum::Hold && !HeldByPlayer(data)) return true;
    return std::any_of(homeowners.begin(), homeowners.end(), [&](const Ref<EnemyData>& enemy) {
        return enemy && enemy->attackingToItem && enemy->underAttackItem &&
               enemy->underAttackItem->data.Get() == &data;
    });
}

bool AutoplayBot::Watched(const Vector2& point, float margin) const {
    return std::any_of(homeowners.begin(), homeowners.end(), [&](const Ref<EnemyData>& enemy) {
        return enemy && Watchful(*enemy) && Sees(*enemy, point, margin);
    });
}

bool AutoplayBot::Sees(const EnemyData& enemy, const Vector2& point, float margin) const {
    const Transform& eyes = *enemy.sightTransform;
    Vector2 toPoint = point - Flat(eyes.Position());
    float distance = glm::length(toPoint);
    if (distance > enemy.maxDistance + margin) return false;
    if (distance < 1e-3f) return true;
    float cosine = glm::dot(toPoint / distance, glm::normalize(Flat(eyes.Forward())));
    if (cosine <= std::cos(glm::radians(enemy.fovAngle / 2 + margin * 15))) return false;
    float feet = player->Position().y;
    Vector3 eye{eyes.Position().x, feet + eyeHeight, eyes.Position().z};
    Vector3 direction{toPoint.x / distance, 0, toPoint.y / distance};
    return !Physics::Raycast(eye, direction, distance, Walls(), false);
}

void AutoplayBot::Choose() {
    item = nullptr;
    target = nullptr;
    path.clear();
    float best = std::numeric_limits<float>::max();
    FindObjectsOfType(itemScratch);
    for (ItemData* data : itemScratch) {
        if (!data->isEnable || data->state == ItemStateEnum::Done || !data->model || Claimed(*data)) continue;
        float distance = glm::distance(player->Position(), data->model->Position());
        if (distance >= best) continue;
        for (const Ref<ItemTarget>& open : data->targets) {
            if (!open || open->done) continue;
            best = distance;
            item = *data;
            target = open;
            break;
        }
    }
    // Nothing free to fetch: the homeowners have the rest; wait for them to put it back.
    if (!item) {
        Lift();
        return;
    }
    current = HeldByPlayer(*item) ? Phase::ToTarget : Phase::ToItem;
    itemReach = 0.6f;
    stuckTimer = 0;
    coneWait = 0;
}

void AutoplayBot::FetchItem() {
    if (!item || item->state == ItemStateEnum::Done || Claimed(*item) || HeldByPlayer(*item)) {
        current = Phase::Choose;
        return;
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
}

void AutoplayBot::FillRing() {
    if (item && HeldByPlayer(*item)) {
        current = Phase::ToTarget;
        path.clear();
    } else if (!item || Claimed(*item)) {
        current = Phase::Choose;
    } else if (timer <= 0 && itemReach > closestReach) {
        // No ring: push on toward the item and try again.
        current = Phase::ToItem;
        itemReach = closestReach;
        stuckTimer = 0;
        path.clear();
    } else if (timer <= 0) {
        // Still none as close as it gets (standing inside a put-back item, say): a new approach,
        // from a while along the way to the target, since a point straight away from the item
        // may lie in a wall of its corner and leave the player still touching it.
        backOffTo = target ? Flat(target->position) : Flat(player->Position());
        current = Phase::BackingOff;
        timer = backOffTime;
        path.clear();
    }
}

void AutoplayBot::BackOff() {
    if (Steer(backOffTo, 0.4f, clearance) || timer <= 0) {
        current = Phase::ToItem;
        itemReach = 0.6f;
        stuckTimer = 0;
        path.clear();
    }
}

void AutoplayBot::CarryItem() {
    if (!item || !HeldByPlayer(*item) || !target || target->done) {
        // Taken back, or the target filled: what next is chosen afresh.
        Lift();
        current = Phase::Choose;
        return;
    }
    // Stand still, holding, while a homeowner's cone (with a margin for the player's body and the
    // item) lies across the way ahead; once in the cone itself, only going on helps.
    // A path round the cones keeps clear of them already; it waits only once one turns onto it.
    bool waiting = !path.empty() && coneWait < maxConeWait &&
                   Watched(PathAhead(1.5f), pathRoundCones ? 0 : 1) && !Watched(Flat(player->Position()), 0);
    if (waiting) {
        coneWait += Time::deltaTime;
        // A cone turning may open a way round.
        if ((replanTimer -= Time::deltaTime) <= 0)
            Plan(Flat(player->Position()), Flat(target->position), CarryClearance(*item));
        Hold();
        return;
    }
    if (Steer(Flat(target->position), 0.3f, CarryClearance(*item))) {
        Lift();
        current = Phase::Releasing;
        timer = 0.3f;
    }
}

void AutoplayBot::PressPanelButton() {
    if (timer > 0) return;
    timer = 1;
    // The win panel grows in after a while; its button counts once it is shown.
    auto shown = [](Behaviour* panel) {
        Button* button = panel ? panel->gameObject().GetComponentInChildren<Button>() : nullptr;
        return button && button->interactable ? button : nullptr;
    };
    if (Button* button = shown(Shown<UiPanel_Lose>())) ScreenTouch::Tap(button->gameObject());
    Button* won = shown(Shown<UiPanel_Win>());
    if (!won) return;
    // After the last level the loop goes on in the grid house: back to the home screen.
    AutoplayRun* run = FindObjectOfType<AutoplayRun>();
    if (run && run->GridHouseNext()) {
        Script().Key(KeyCode::Escape, 0, 0.05f);
        return;
    }
    ScreenTouch::Tap(won->gameObject());
}

void AutoplayBot::AttachOnLoad(Engine& engine) {
    engine.SceneLoaded() += [](Scene&) {
        if (FindObjectsOfType<GameplayManager>().empty() || !FindObjectsOfType<AutoplayBot>().empty()) return;
        GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
    };
}

void AutoplayBot::Update() {
    if (!FindPlayer()) return;
    timer -= Time::deltaTime;
    GameplayManager& game = GameplayManager::Instance();
    if (game.gameIsOver) {
        Lift();
        current = Phase::Finished;
        PressPanelButton();
        return;
    }
    if (current == Phase::WaitStart) {
        if (game.gameStarted) {
            current = Phase::Choose;
            BakeCarryGrids();
        } else if (UiPanel_Start* start = Shown<UiPanel_Start>(); start && timer <= 0) {
            ScreenTouch::Tap(start->gameObject());
            timer = 1;
        }
        return;
    }
    Play();
}

void AutoplayBot::Play() {
    switch (current) {
        case Phase::Choose:
            Choose();
            break;
        case Phase::ToItem:
            FetchItem();
            break;
        case Phase::Filling:
            FillRing();
            break;
        case Phase::BackingOff:
            BackOff();
            break;
        case Phase::ToTarget:
            CarryItem();
            break;
        case Phase::Releasing:
            if (timer <= 0) current = Phase::Choose;
            break;
        case Phase::WaitStart:
        case Phase::Finished:
            break;
    }
}
