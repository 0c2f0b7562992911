/*
 * Casts a fan of rays on each physics step, turns the hits into the `underSight` flag and chase
 * requests, and draws the same hits as a coloured cone. FixedUpdate clears the flag, CastFan fills
 * `hits` and passes colliders to Inspect, and the item and player handlers set the flag and start
 * the chase. Colour and `onSighted` come after the cast, once the flag is final for the step.
 * Rendering indexes `hits`, so its size must match the ray count first.
 */
#include "enemy/EnemySight.h"

#include <memory>

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/GL.h"
#include "platform/render/Material.h"
#include "player/Player.h"
#include "player/PlayerData.h"

void EnemySight::Describe(hh::TypeBuilder<EnemySight>& type) {
    type.Field("data", &EnemySight::data);
}

void EnemySight::Start() {
    data = GetComponent<EnemyData>();
    // Each cone colours a material of its own; content gives its translucency.
    if (data->material) {
        data->material = std::make_shared<hh::Material>(*data->material);
        coneAlpha = data->material->color.a;
    }
}

void EnemySight::FixedUpdate() {
    if (!data->sightEnable) {
        // Empty hits make the size test in OnRenderObject fail, so a cone switched back on is cast
        // afresh before it is drawn.
        hits.clear();
        return;
    }
    // The flag is rebuilt from nothing on each step; SeeItem and SeePlayer set it again during the
    // cast.
    data->underSight = false;
    CastFan(true);
    if (data->material)
        data->material->color = (data->underSight ? seenColor : clearColor).WithAlpha(coneAlpha);
    if (data->underSight && !coneSeen) data->onSighted.Invoke();
    coneSeen = data->underSight;
}

void EnemySight::OnRenderObject() {
    if (!data->sightEnable || !data->material) return;
    // The last step's rays draw the cone; sight turned on since then casts them now.
    if (hits.size() != FanSize()) CastFan(false);
    data->material->SetPass(0);
    hh::GL::Begin(hh::GL::TRIANGLE_STRIP);
    const Fan fan = CurrentFan();
    for (int i = 0; i <= data->rayCount; ++i) {
        // Repeating the origin before each edge point turns the strip into a fan: the triangles
        // origin, point, origin have no area, and those between two neighbouring points fill the
        // cone.
        hh::GL::Vertex(fan.origin);
        hh::GL::Vertex(fan.origin + RayDirection(i, fan) * Reach(hits[i]));
    }
    hh::GL::End();
}

void EnemySight::CastFan(bool inspect) {
    const size_t count = FanSize();
    directions.resize(count);
    hits.resize(count);
    const Fan fan = CurrentFan();
    for (size_t i = 0; i < count; ++i) directions[i] = RayDirection(static_cast<int>(i), fan);
    // One walk of the world for the whole fan.
    hh::Physics::RaycastFan(fan.origin, directions, hits, data->maxDistance, data->targetLayer, false);
    // Neighbouring rays often hit one wall: a collider found to be neither item nor player changed
    // nothing, so the next ray on it is not inspected again.
    const hh::Collider* nothingToSee = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const hh::RaycastHit& hit = hits[i];
        const hh::Collider* collider = hit.collider.Get();
        // The last ray only closes the drawn shape. With `rayCount` 10, rays 0 to 9 can see and
        // ray 10 is drawn but not inspected.
        bool seeing = inspect && static_cast<int>(i) < data->rayCount;
        if (!collider || !seeing || collider == nothingToSee) continue;
        // An item or player clears the memory, so each further ray on it is inspected again; only
        // the latest plain collider is remembered.
        nothingToSee = Inspect(hit) ? nullptr : collider;
    }
}

hh::Routine EnemySight::ChangeSight(bool state, float delay) {
    co_await hh::WaitForSeconds(delay);
    data->sightEnable = state;
}

void EnemySight::EnableSight(float delay) {
    // A request does not cancel one still waiting. After DisableSight(1) and EnableSight(3) the
    // sight goes off at 1 second and on at 3.
    StartCoroutine(ChangeSight(true, delay));
}

void EnemySight::DisableSight(float delay) {
    StartCoroutine(ChangeSight(false, delay));
}

hh::Vector3 EnemySight::Origin() const {
    // The height is added along world Y, so tilting the sight transform does not shift the origin
    // sideways.
    return data->sightTransform->Position() + hh::Vector3(0, data->sightHeight, 0);
}

hh::Vector3 EnemySight::RayDirection(int i) const {
    return RayDirection(i, CurrentFan());
}

EnemySight::Fan EnemySight::CurrentFan() const {
    const hh::Transform& sight = *data->sightTransform;
    return {Origin(), sight.Up(), sight.Forward()};
}

hh::Vector3 EnemySight::RayDirection(int i, const Fan& fan) const {
    // With `fovAngle` 45 and `rayCount` 10 the step is 4.5 degrees: ray 0 points to -22.5, ray 5
    // straight ahead and ray 10 to 22.5. A zero count would divide by zero, so its single ray
    // stays at the left end of the range, -22.5.
    float step = data->rayCount > 0 ? data->fovAngle / static_cast<float>(data->rayCount) : 0;
    float degrees = -data->fovAngle / 2 + static_cast<float>(i) * step;
    return hh::math::AngleAxis(degrees, fan.up) * fan.forward;
}

float EnemySight::Reach(const hh::RaycastHit& hit) const {
    return hit.collider ? hit.distance : data->maxDistance;
}

size_t EnemySight::FanSize() const {
    // A negative count is caught before the cast to size_t, which would turn it into a huge size.
    return data->rayCount < 0 ? 0 : static_cast<size_t>(data->rayCount) + 1;
}

bool EnemySight::Inspect(const hh::RaycastHit& hit) {
    hh::GameObject& seen = hit.collider->gameObject();
    // The search goes up through the parents, so a collider on a child object still finds its item
    // or player. The result is true even when the handler then ignores what it found.
    if (Item* item = seen.GetComponentInParent<Item>()) {
        SeeItem(*item);
        return true;
    }
    if (Player* player = seen.GetComponentInParent<Player>()) {
        SeePlayer(*player);
        return true;
    }
    return false;
}

void EnemySight::SeeItem(Item& item) {
    const ItemData& itemData = *item.data;
    if (!itemData.isEnable) return;
    hh::Vector3 offset = itemData.model->Position() - itemData.startPosition;
    // Squared lengths are compared, which needs no root. The limit equals a distance of about
    // 0.00001, so an item shifted by 0.001 (squared 0.000001) counts as moved.
    if (glm::dot(offset, offset) < displacedSquared) return;
    if (!IsOwn(item)) return;
    data->underSight = true;
    Enemy& enemy = *data->enemy;
    // This runs again for each ray and step that sees the item; AttackToItem ends at once when a
    // chase is already running, so the requests do not pile up.
    StartCoroutine(enemy.AttackToItem(&item, itemChaseSpeed));
}

void EnemySight::SeePlayer(Player& player) {
    PlayerTaker& carrier = *player.data->taker;
    if (!carrier.pickedUp) return;
    // Set before the ownership test, unlike in SeeItem: a player carrying someone else's item
    // turns the cone yellow but starts no chase.
    data->underSight = true;
    Item* carried = carrier.GetItem();
    if (!carried || !IsOwn(*carried)) return;
    Enemy& enemy = *data->enemy;
    StartCoroutine(enemy.AttackToItem(carried, playerChaseSpeed));
}

bool EnemySight::IsOwn(const Item& item) const {
    const hh::Ref<Enemy>& owner = item.data->owner;
    // Ownership is identity of the transforms, by address. An item without an owner belongs to
    // nobody and is never chased.
    return owner && data->enemy && &owner->transform() == &data->enemy->transform();
}
