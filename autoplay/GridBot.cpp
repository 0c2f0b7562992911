#include "autoplay/GridBot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <queue>

#include "autoplay/ScreenTouch.h"
#include "framework/LayersMaskHandler.h"
#include "grid/GridCell.h"
#include "grid/GridGoal.h"
#include "grid/GridPoint.h"
#include "grid/ItemBase.h"
#include "grid/NoiseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/DiscShape.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "player/PlayerBrain.h"

using namespace hh;

namespace {

constexpr float bodyRadius = 0.4f;
constexpr float pathStart = 0.2f;
constexpr float pathStep = 0.25f;
constexpr float bodyHeight = 0.6f;
constexpr float centreStand = 0.85f;  // from a cell centre, where the character throws furniture from
constexpr float sideStand = 1.05f;    // from a side point, inside the cell that owns it
constexpr float pickGap = 0.45f;      // from an item's side, well inside the pick reach
constexpr float pickReach = 1.1f;     // the pick's reach and a little more
constexpr float parkingSearch = 4.5f;
constexpr float gridMargin = 0.4f;
constexpr float parkingClearance = 2.2f;
constexpr float fetchWait = 2.5f;
constexpr float throwWait = 1;
// The finished panel shows this long before HOME is pressed, and between presses.
constexpr float homeWait = 1.5f;
constexpr int maxFaceFrames = 20;
constexpr float facingLean = 0.25f;
constexpr float settleTime = 0.1f;
// Within this of a stop the lean eases off, so that slow frames do not overshoot it.
constexpr float slowDown = 0.6f;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

Vector3 Raised(const Vector2& v) {
    return {v.x, bodyHeight, v.y};
}

LayerMask Solids() {
    return LayerMask::GetMask("House/Block", "Item/Core", "Item/Body");
}

// Room for the character to stand at `at`.
bool Roomy(const Vector2& at) {
    std::array<Ref<Collider>, 1> found;
    return Physics::OverlapSphereNonAlloc(Raised(at), bodyRadius, found, Solids(), false) == 0;
}

// The character's body fits all along from `from` to `to` (its own place excepted, where it may
// touch what it stands beside).
bool Clear(const Vector2& from, const Vector2& to) {
    float length = glm::distance(from, to);
    for (float d = pathStart; d < length + pathStep; d += pathStep) {
        if (!Roomy(glm::mix(from, to, std::min(d, length) / length))) return false;
    }
    return true;
}

bool InCell(const Vector2& at) {
    for (GridCell* cell : FindObjectsOfType<GridCell>()) {
        Vector2 offset = glm::abs(at - Flat(cell->centerPos));
        if (std::max(offset.x, offset.y) <= 1) return true;
    }
    return false;
}

// The grid lies all round: a character holding an item off the grid cannot throw it.
bool OverGrid(const Vector2& at) {
    for (const Vector2& corner : {Vector2(1, 1), Vector2(1, -1), Vector2(-1, 1), Vector2(-1, -1)}) {
        if (!InCell(at + corner * gridMargin)) return false;
    }
    return true;
}

// No grid item but `item` lies within pick reach of `at`.
bool AloneInReach(const Vector2& at, const ItemBase& item) {
    std::array<Ref<Collider>, 4> found;
    int count = Physics::OverlapSphereNonAlloc({at.x, 0, at.y}, pickReach, found,
                                               LayersMaskHandler::Instance().PickItemMask);
    for (int i = 0; i < count; ++i) {
        if (found[i] && found[i]->GetComponent<ItemBase>() != &item) return false;
    }
    return true;
}

// Every grid item but `except` stands well clear of `at`.
bool FarFromItems(const Vector2& at, const ItemBase* except) {
    for (ItemBase* item : FindObjectsOfType<ItemBase>()) {
        if (item == except || !item->baseCollider) continue;
        Bounds box = item->baseCollider->bounds();
        Vector2 nearest = glm::clamp(at, Flat(box.Min()), Flat(box.Max()));
        if (glm::distance(nearest, at) < parkingClearance) return false;
    }
    return true;
}

const Vector2 axes[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// A point of the screen as fractions of its width and height.
Vector2 OnScreen(float x, float y) {
    return {static_cast<float>(Screen::width) * x, static_cast<float>(Screen::height) * y};
}

}  // namespace

void GridBot::AttachOnLoad(Engine& engine) {
    engine.SceneLoaded() += [](Scene&) {
        if (FindObjectsOfType<GridGoal>().empty() || !FindObjectsOfType<GridBot>().empty()) return;
        GameObject::Create("GridBot")->AddComponent<GridBot>();
    };
}

void GridBot::Start() {
    brain = PlayerBrain::Instance();
    std::vector<GridGoal*> goals = FindObjectsOfType<GridGoal>();
    if (!goals.empty()) goal = goals.front();
    // Where each wall piece stands at start is where it must go back.
    for (ItemBase* item : FindObjectsOfType<ItemBase>()) {
        if (item->category == ItemCategory::Wall && item->lastGridPoint && item->lastGridPoint->StopsNoise)
            homes.push_back({item, item->lastGridPoint});
    }
}

ScriptedInput& GridBot::Script() const {
    return ScreenTouch::Script();
}

void GridBot::Update() {
    if (!goal || !brain) return;
    if (goal->finished && current != Phase::Finished) {
        Lift();
        current = Phase::Finished;
        timer = homeWait;
    }
    timer -= Time::deltaTime;
    switch (current) {
        case Phase::Deciding:
            Decide();
            break;
        case Phase::Fetching:
            Fetch();
            break;
        case Phase::Placing:
            Place();
            break;
        case Phase::Finished:
            PressHome();
            break;
    }
}

void GridBot::PressHome() {
    if (timer > 0 || !goal->finishedPanel) return;
    timer = homeWait;
    Button* home = goal->finishedPanel->GetComponentInChildren<Button>();
    if (home && home->interactable && home->gameObject().ActiveInHierarchy())
        ScreenTouch::Tap(home->gameObject());
}

void GridBot::Decide() {
    // Items land over a few frames; decide once everything rests.
    if (timer > 0) return;
    reroutes = 0;
    if (ItemBase* held = HeldItem()) {
        if (!held->onHold()) return;
        bool planned = false;
        if (held->category == ItemCategory::Common) {
            GridPoint* mark = FreeMark();
            planned = mark && PlanPlacement(*mark, true);
        } else {
            auto home =
                std::find_if(homes.begin(), homes.end(), [&](const Home& h) { return h.piece == held; });
            const GridPoint* homePoint = home != homes.end() ? home->point.Get() : nullptr;
            bool furnished = LooseFurniture().empty() || !FreeMark();
            planned = furnished && homePoint ? PlanPlacement(*homePoint, false) : PlanParking(homePoint);
        }
        if (planned) current = Phase::Placing;
        return;
    }
    bool furnishing = !LooseFurniture().empty() && FreeMark();
    Home* open = OpenHome();
    bool planned = false;
    if (furnishing && open) {
        planned = PlanNearestFetch();
    } else if (furnishing && !homes.empty()) {
        planned = PlanFetch(*homes.front().piece);
    } else if (open) {
        planned = PlanFetch(*open->piece);
    }
    if (planned) current = Phase::Fetching;
}

void GridBot::Fetch() {
    if (brain->currentPhase == PlayerPhase::Holding) {
        Lift();
        current = Phase::Deciding;
        timer = 0.2f;
        attempts = 0;
        return;
    }
    if (!Walk()) return;
    Lift();
    if (timer > fetchWait) timer = fetchWait;
    if (timer > 0) return;
    // No pick from here: try again from the next spot.
    current = Phase::Deciding;
    ++attempts;
}

void GridBot::Place() {
    if (brain->currentPhase == PlayerPhase::EmptyHands) {
        current = Phase::Deciding;
        timer = 0.4f;
        attempts = 0;
        return;
    }
    if (thrown) {
        if (timer <= 0) current = Phase::Deciding;
        return;
    }
    if (!Walk()) return;
    // A light lean turns the character on the spot; it faces where it last moved.
    Vector2 forward = Flat(brain->transform().Forward());
    if (!settling && glm::dot(forward, facing) < 0.98f && facingFrames++ < maxFaceFrames) {
        Push(facing, facingLean);
        return;
    }
    if (!settling) {
        Lift();
        settling = true;
        timer = settleTime;
    }
    ItemBase* held = HeldItem();
    if (!held || timer > 0) return;
    if (held->HasRedPlacement()) {
        // Taken or blocked: another spot next time.
        current = Phase::Deciding;
        ++attempts;
        return;
    }
    Throw(throwByButton);
    thrown = true;
    timer = throwWait;
}

bool GridBot::PlanPlacement(const GridPoint& point, bool centre) {
    Vector2 at = Flat(point.transform().Position());
    std::vector<Stand> options;
    if (centre) {
        for (const Vector2& a : axes) options.push_back({at - a * centreStand, a});
    } else {
        Vector2 f = glm::normalize(Flat(point.transform().Forward()));
        options.push_back({at + f * sideStand, -f});
        options.push_back({at - f * sideStand, f});
    }
    SortByDistance(options);
    // Furniture lands along the point's axis: throwing along it keeps the character clear of it.
    if (centre)
        std::stable_partition(options.begin(), options.end(), [](const Stand& o) { return o.facing.x == 0; });
    if (!Choose(options)) return false;
    throwByButton = !centre;
    ApproachAlongFacing();
    return true;
}

// A side point near the character, away from every other item, from the rings still to fill and
// from the opening, so the parked piece is in nobody's way, now or once the furniture is in.
bool GridBot::PlanParking(const GridPoint* home) {
    Vector2 at = Flat(brain->transform().Position());
    ItemBase* held = HeldItem();
    std::vector<Stand> options;
    for (GridCell* cell : FindObjectsOfType<GridCell>()) {
        Vector2 centre = Flat(cell->centerPos);
        if (glm::distance(centre, at) > parkingSearch) continue;
        for (const Vector2& a : axes) {
            Vector2 side = centre + a * 0.95f;
            if (home && glm::distance(side, Flat(home->transform().Position())) < 0.5f) continue;
            if (!FarFromItems(side, held) || NearFreeMark(side)) continue;
            options.push_back({centre - a * 0.3f, a});
        }
    }
    SortByDistance(options);
    if (!Choose(options)) return false;
    throwByButton = true;
    return true;
}

bool GridBot::PlanFetch(ItemBase& item) {
    Bounds box = item.baseCollider->bounds();
    Vector2 at = Flat(box.center);
    Vector2 half = Flat(box.extents);
    std::vector<Stand> options;
    for (const Vector2& a : axes) options.push_back({at + a * (std::abs(glm::dot(a, half)) + pickGap), -a});
    SortByDistance(options);
    // The pick finds one item in reach: standing where only this one is makes it that one.
    std::erase_if(options, [&](const Stand& o) { return !AloneInReach(o.spot, item); });
    if (!Choose(options)) return false;
    target = item;
    timer = std::numeric_limits<float>::max();
    return true;
}

void GridBot::SortByDistance(std::vector<Stand>& options) const {
    Vector2 from = Flat(brain->transform().Position());
    std::stable_sort(options.begin(), options.end(), [&](const Stand& a, const Stand& b) {
        return glm::distance(from, a.spot) < glm::distance(from, b.spot);
    });
}

// The first of the options with room to stand and a way there, starting one further along for
// each failed try.
bool GridBot::Choose(std::vector<Stand> options) {
    std::erase_if(options, [](const Stand& o) { return !Roomy(o.spot) || !OverGrid(o.spot); });
    for (size_t k = 0; k < options.size(); ++k) {
        const Stand& option = options[(static_cast<size_t>(attempts) + k) % options.size()];
        if (!Route(option.spot)) continue;
        spot = option.spot;
        facing = option.facing;
        facingFrames = 0;
        settling = thrown = false;
        return true;
    }
    return false;
}

// The held item leads: arriving along the throw's direction keeps it off the walls beside the spot.
void GridBot::ApproachAlongFacing() {
    Vector2 before = spot - facing * 0.6f;
    if (route.size() < 2 || !Roomy(before)) return;
    route.insert(route.end() - 1, before);
}

bool GridBot::Route(const Vector2& goalSpot) {
    route.clear();
    waypoint = 0;
    stuckTimer = 0;
    Vector2 from = Flat(brain->transform().Position());
    if (Clear(from, goalSpot)) {
        route.push_back(goalSpot);
        return true;
    }
    // Breadth first over the cell centres, to the first cell that sees the spot.
    std::vector<Vector2> centres;
    for (GridCell* cell : FindObjectsOfType<GridCell>()) centres.push_back(Flat(cell->centerPos));
    std::vector<int> cameFrom(centres.size(), -2);
    std::queue<int> open;
    for (size_t i = 0; i < centres.size(); ++i) {
        if (glm::distance(centres[i], from) < 1.5f && Clear(from, centres[i])) {
            cameFrom[i] = -1;
            open.push(static_cast<int>(i));
        }
    }
    int end = -1;
    while (!open.empty() && end < 0) {
        int at = open.front();
        open.pop();
        if (Clear(centres[at], goalSpot)) {
            end = at;
            break;
        }
        for (size_t next = 0; next < centres.size(); ++next) {
            if (cameFrom[next] != -2 || glm::distance(centres[at], centres[next]) > 2.1f) continue;
            if (!Clear(centres[at], centres[next])) continue;
            cameFrom[next] = at;
            open.push(static_cast<int>(next));
        }
    }
    if (end < 0) return false;
    for (int i = end; i >= 0; i = cameFrom[i]) route.push_back(centres[i]);
    std::reverse(route.begin(), route.end());
    route.push_back(goalSpot);
    return true;
}

bool GridBot::Walk() {
    Vector2 at = Flat(brain->transform().Position());
    if (glm::distance(at, stuckAt) > 0.1f) {
        stuckAt = at;
        stuckTimer = 0;
    } else if ((stuckTimer += Time::deltaTime) > 0.8f) {
        // Pressed against something: a fresh route, and after a few a fresh plan.
        if (++reroutes > 3) {
            Lift();
            current = Phase::Deciding;
            timer = 0;
            ++attempts;
            return false;
        }
        if (!Route(spot)) current = Phase::Deciding;
    }
    while (waypoint < route.size()) {
        bool last = waypoint + 1 == route.size();
        Vector2 toward = route[waypoint] - at;
        float distance = glm::length(toward);
        if (distance > (last ? 0.1f : 0.3f)) {
            Push(toward / distance, last ? std::clamp(distance / slowDown, 0.3f, 1.0f) : 1.0f);
            return false;
        }
        ++waypoint;
    }
    return true;
}

// The joystick floats: a finger lands on the lower half of the screen and leans the way to go.
void GridBot::Push(const Vector2& worldDirection, float lean) {
    Vector2 centre = OnScreen(0.6f, 0.25f);
    if (!pressed) {
        Script().FingerDown(0, centre);
        pressed = true;
        return;
    }
    // The grid camera looks along +Z without turning: world X and Z are the screen's X and Y.
    Script().FingerMove(0, centre + worldDirection * (lean * OnScreen(0, 0.08f).y));
}

void GridBot::Lift() {
    if (!pressed) return;
    Script().FingerUp(0, OnScreen(0.6f, 0.25f));
    pressed = false;
}

void GridBot::Throw(bool byButton) {
    ++throws;
    GameObject* button = byButton ? GameObject::Find("ThrowButton") : nullptr;
    if (!button) {
        Script().Tap(OnScreen(0.5f, 0.45f), 0, 0.05f);
        return;
    }
    ScreenTouch::Tap(*button);
}

ItemBase* GridBot::HeldItem() const {
    return dynamic_cast<ItemBase*>(brain->currentPickedUpItem.Get());
}

std::vector<ItemBase*> GridBot::LooseFurniture() const {
    std::vector<ItemBase*> loose;
    for (ItemBase* item : FindObjectsOfType<ItemBase>()) {
        if (item->category == ItemCategory::Common && item->onGround && !OnMark(*item)) loose.push_back(item);
    }
    return loose;
}

// The loose piece of furniture the shortest walk away.
bool GridBot::PlanNearestFetch() {
    ItemBase* best = nullptr;
    float shortest = std::numeric_limits<float>::max();
    for (ItemBase* item : LooseFurniture()) {
        if (!PlanFetch(*item)) continue;
        float length = 0;
        Vector2 at = Flat(brain->transform().Position());
        for (const Vector2& point : route) {
            length += glm::distance(at, point);
            at = point;
        }
        if (length < shortest) {
            shortest = length;
            best = item;
        }
    }
    return best && PlanFetch(*best);
}

bool GridBot::OnMark(const ItemBase& item) const {
    if (!item.lastGridPoint) return false;
    Vector2 at = Flat(item.lastGridPoint->transform().Position());
    return std::any_of(goal->marks.begin(), goal->marks.end(), [&](const Ref<DiscShape>& mark) {
        return mark && glm::distance(Flat(mark->transform().Position()), at) < 0.1f;
    });
}

bool GridBot::NearFreeMark(const Vector2& at) const {
    return std::any_of(goal->marks.begin(), goal->marks.end(), [&](const Ref<DiscShape>& mark) {
        return mark && !goal->IsFilled(*mark) &&
               glm::distance(Flat(mark->transform().Position()), at) < parkingClearance;
    });
}

GridPoint* GridBot::FreeMark() const {
    Vector2 at = Flat(brain->transform().Position());
    GridPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<DiscShape>& mark : goal->marks) {
        if (!mark || goal->IsFilled(*mark)) continue;
        Vector2 m = Flat(mark->transform().Position());
        for (GridCell* cell : FindObjectsOfType<GridCell>()) {
            if (glm::distance(Flat(cell->centerPos), m) > 0.1f || cell->centerGridPoint->occupied()) continue;
            float d = glm::distance(at, m);
            if (d < bestDistance) {
                best = cell->centerGridPoint.Get();
                bestDistance = d;
            }
        }
    }
    return best;
}

GridBot::Home* GridBot::OpenHome() {
    for (Home& home : homes) {
        if (home.point && !home.point->occupied()) return &home;
    }
    return nullptr;
}
