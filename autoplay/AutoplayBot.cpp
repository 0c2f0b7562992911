#include "autoplay/AutoplayBot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemy/EnemyData.h"
#include "framework/GameplayManager.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemStateEnum.h"
#include "heist/ItemTarget.h"
#include "heist/PlayerTaker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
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

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

Vector2 Centre(GameObject& element) {
    auto corners = RectTransform::Of(element).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The first shown component of type T, if any.
template <class T>
T* Shown() {
    for (T* found : FindObjectsOfType<T>()) {
        if (found->gameObject().ActiveInHierarchy()) return found;
    }
    return nullptr;
}

}  // namespace

ScriptedInput& AutoplayBot::Script() const {
    return Engine::Get().GetSystem<InputSystem>()->Script();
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
    return Centre(joystick->gameObject());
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

void AutoplayBot::TapElement(GameObject& element) {
    Script().Tap(Centre(element), 0, 0.05f);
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
    furniture.clear();
    FindObjectsOfType(itemScratch);
    for (ItemData* data : itemScratch) {
        if (data == item.Get() || data->state == ItemStateEnum::Hold) continue;
        for (const Ref<Collider>& collider : data->colliders) {
            if (!collider || collider->isTrigger) continue;
            Bounds box = collider->bounds();
            if (box.Max().y > feet + 0.3f && box.Min().y < feet + 2.0f) furniture.push_back(box);
        }
    }
}

void AutoplayBot::Plan(const Vector2& from, const Vector2& goal, float radius) {
    path.clear();
    waypoint = 1;
    replanTimer = 0.5f;
    float y = player->Position().y;
    GatherFurniture(y);
    // Up to a tenth: the grid kept for each radius then serves items of about the same size.
    const float rounded = std::ceil(radius * 10 - 1e-3f) / 10;
    if (!Navigation::CalculatePath({from.x, y, from.y}, {goal.x, y, goal.y}, rounded, route, furniture)) {
        // Off the grid (pressed against a wall): straight at the goal until a plan works again.
        path = {from, goal};
        return;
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
        if (!enemy || !enemy->sightEnable || enemy->IsBusy() || !enemy->sightTransform) return false;
        const Transform& eyes = *enemy->sightTransform;
        Vector2 toPoint = point - Flat(eyes.Position());
        float distance = glm::length(toPoint);
        if (distance > enemy->maxDistance + margin) return false;
        if (distance < 1e-3f) return true;
        float cosine = glm::dot(toPoint / distance, glm::normalize(Flat(eyes.Forward())));
        return cosine > std::cos(glm::radians(enemy->fovAngle / 2 + margin * 15));
    });
}

void AutoplayBot::Choose() {
    item = nullptr;
    target = nullptr;
    path.clear();
    float best = std::numeric_limits<float>::max();
    for (ItemData* data : FindObjectsOfType<ItemData>()) {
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
        // Still none as close as it gets (standing inside a put-back item, say): a new approach.
        Vector2 away = Flat(player->Position()) - Flat(item->model->Position());
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vector2(1, 0);
        backOffTo = Flat(item->model->Position()) + away * 3.0f;
        current = Phase::BackingOff;
        timer = 3;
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
    bool waiting = !path.empty() && coneWait < maxConeWait && Watched(PathAhead(1.5f), 1) &&
                   !Watched(Flat(player->Position()), 0);
    if (waiting) {
        coneWait += Time::deltaTime;
        replanTimer -= Time::deltaTime;
        Hold();
        return;
    }
    if (Steer(Flat(target->position), 0.3f, CarryClearance())) {
        Lift();
        current = Phase::Releasing;
        timer = 0.3f;
    }
}

void AutoplayBot::PressPanelButton() {
    if (timer > 0) return;
    timer = 1;
    // The win panel grows in after a while; its button counts once it is shown.
    auto press = [this](Behaviour* panel) {
        Button* button = panel ? panel->gameObject().GetComponentInChildren<Button>() : nullptr;
        if (button && button->interactable) TapElement(button->gameObject());
    };
    press(Shown<UiPanel_Win>());
    press(Shown<UiPanel_Lose>());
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
        } else if (UiPanel_Start* start = Shown<UiPanel_Start>(); start && timer <= 0) {
            TapElement(start->gameObject());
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
