/*
 * Builds the pieces of a heist scene on request: items, targets, carriers, the arrow, the round's
 * services, the player and a joystick. SetUp must run first, since it names the layers, fixes the
 * screen size and makes the line template that MakeTarget hands out. Each Make method creates
 * objects, parents them, adds components and returns the part a test works with, or nothing for
 * the round and the floor. The joystick helpers don't touch the joystick's objects; they queue
 * finger events on the input system's script, in pixels of the fixed screen.
 */
#include "tests/support/HeistWorld.h"

#include "analytics/AnalyticsTracker.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "game/GameTypes.h"
#include "heist/Indicator3DArrow.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/Line.h"
#include "heist/PlayerPickupTrigger.h"
#include "heist/PlayerTaker.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/DiscShape.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/JoystickData.h"
#include "player/Player.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerData.h"

namespace hh::test {

namespace {

// SetUp names the layers by these indexes and MakePlayer puts its objects on playerLayer by the
// same number, so the two must stay in step.
constexpr int holdLayer = 9, coreLayer = 10, playerLayer = 14;
// Scripted presses land here: halfway across the 540 pixel width, at 300 along the height.
const Vector2 joystickCentre{270, 300};
// The ring made in MakeJoystick is 300 units wide in an area 1080 wide; on a 540 pixel screen that
// halves to 150 pixels, a radius of 75.
constexpr float joystickRadius = 75;

// Makes a new material for each call, so changing one object's colour or transparency leaves the
// others alone. The renderer is returned for further changes, as when MakeArrow hides it.
MeshRenderer& AddMesh(GameObject& object, PrimitiveType shape, const Color& color, bool transparent) {
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Primitive(shape);
    auto material = Material::Create(color);
    material->transparent = transparent;
    renderer->materials = {material};
    return *renderer;
}

}  // namespace

void HeistWorld::SetUp() {
    // The screen size is static and outlives the test, so it is saved before being overwritten and
    // TearDown puts it back.
    savedWidth = Screen::width;
    savedHeight = Screen::height;
    Screen::width = 540;
    Screen::height = 960;
    // Physics settings are shared by all tests in the process; resetting them here drops what an
    // earlier one left, and must come before the layer pair is ignored below.
    Physics::ResetSettings();
    TestWorld::SetUp();
    RegisterGameTypes();
    Time::fixedDeltaTime = 0.02f;
    LayerMask::SetLayerName(holdLayer, "Item/Hold");
    LayerMask::SetLayerName(coreLayer, "Item/Core");
    LayerMask::SetLayerName(playerLayer, "Player");
    // A held item never pushes its own carrier.
    Physics::IgnoreLayerCollision(holdLayer, playerLayer);

    lineTemplate = GameObject::Create("Line template");
    auto* renderer = lineTemplate->AddComponent<LineRenderer>();
    renderer->SetPositionCount(2);
    lineTemplate->AddComponent<Line>();
    // The template itself stays inactive; MakeTarget gives this same object to each target.
    lineTemplate->SetActive(false);
}

// The world goes first, while the settings it ran with still hold; only then are the shared
// physics settings and screen size restored.
void HeistWorld::TearDown() {
    TestWorld::TearDown();
    Physics::ResetSettings();
    Screen::width = savedWidth;
    Screen::height = savedHeight;
}

// The returned Item sits on the collider object, not on the model root. To move the whole item,
// move the parent, which carries the body and the mesh.
Item& HeistWorld::MakeItem(ItemTypeEnum type, const Vector3& position, const std::string& name) {
    GameObject* model = GameObject::Create(name);
    model->transform().SetPosition(position);
    // Kinematic, so the item stays where it is put instead of falling.
    model->AddComponent<Rigidbody>()->isKinematic = true;
    AddMesh(*model, PrimitiveType::Cube, {0.8f, 0.5f, 0.3f, 1}, false);
    GameObject* body = GameObject::Create(name + " collider");
    body->transform().SetParent(&model->transform(), false);
    body->AddComponent<BoxCollider>();
    // The type is filled in before construction ends, so the item never finishes construction with
    // a default type.
    engine->BeginConstruction();
    auto* data = body->AddComponent<ItemData>();
    data->type = type;
    auto* item = body->AddComponent<Item>();
    engine->EndConstruction();
    return *item;
}

ItemTarget& HeistWorld::MakeTarget(ItemTypeEnum type, const Vector3& position, const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    AddMesh(*object, PrimitiveType::Cube, {0.2f, 0.9f, 0.4f, 1}, true);
    auto* target = object->AddComponent<ItemTarget>();
    target->type = type;
    target->lineTemplate = lineTemplate;
    return *target;
}

RecordingTaker& HeistWorld::MakeRecordingTaker(const Vector3& position) {
    GameObject* object = GameObject::Create("Carrier");
    object->transform().SetPosition(position);
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetParent(&object->transform(), false);
    // The holder is a child, so the point 1 up and 0.8 ahead follows the carrier as it moves and
    // turns.
    holder->transform().SetLocalPosition({0, 1, 0.8f});
    auto* taker = object->AddComponent<RecordingTaker>();
    taker->itemPlaceHolder = &holder->transform();
    return *taker;
}

GameObject& HeistWorld::MakeArrow() {
    GameObject* arrow = GameObject::Create("Arrow");
    // Only the mesh starts hidden; the arrow object stays active.
    AddMesh(*arrow, PrimitiveType::Cube, Color::Yellow(), false).SetEnabled(false);
    arrow->AddComponent<Indicator3DArrow>();
    return *arrow;
}

void HeistWorld::MakeRound() {
    GameObject::Create("Analytics")->AddComponent<AnalyticsTracker>();
    GameObject* flow = GameObject::Create("GameFlowService");
    auto* events = flow->AddComponent<GameEvents>();
    flow->AddComponent<GameFlowService>()->gameEvents = events;
    GameObject* level = GameObject::Create("Level 1");
    // The level list is assigned inside the construction block, so the manager already has its one
    // level when the block ends.
    engine->BeginConstruction();
    GameObject::Create("LevelManager")->AddComponent<LevelManager>()->levels = {&level->transform()};
    engine->EndConstruction();
    GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
}

void HeistWorld::MakeFloor() {
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
    floor->size = {60, 1, 60};
    // Half the thickness below zero, which puts the walking surface at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
}

// Makes no floor, so a test that needs the player to stand calls MakeFloor as well. The child
// objects come first, then one construction block adds the components that refer to them and to
// each other.
PlayerTaker& HeistWorld::MakePlayer(const Vector3& position) {
    GameObject* player = GameObject::Create("Player");
    player->layer = playerLayer;
    player->transform().SetPosition(position);
    GameObject* holder = GameObject::Create("ItemPlaceHolder");
    holder->transform().SetParent(&player->transform(), false);
    holder->transform().SetLocalPosition({0, 1, 1});
    GameObject* ring = GameObject::Create("PickupRing");
    ring->transform().SetParent(&player->transform(), false);
    // Raised slightly so that the ring doesn't coincide with the floor surface, and turned by 90
    // degrees below to lie flat.
    ring->transform().SetLocalPosition({0, 0.05f, 0});
    ring->transform().SetLocalEulerAngles({90, 0, 0});
    auto* disc = ring->AddComponent<DiscShape>();
    disc->discType = DiscShape::Type::Ring;
    disc->angRadiansEnd = 0;
    GameObject* triggerObject = GameObject::Create("PickupTrigger");
    // On the player's layer like the body, so the pair ignored in SetUp also keeps this trigger
    // from meeting colliders on Item/Hold.
    triggerObject->layer = playerLayer;
    triggerObject->transform().SetParent(&player->transform(), false);
    auto* sphere = triggerObject->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1.5f;
    sphere->center = {0, 0.5f, 0};

    engine->BeginConstruction();
    auto* body = player->AddComponent<Rigidbody>();
    // Without this, contacts could tip the capsule over.
    body->constraints = FreezeRotation;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    // Half of the height 1.8, so the capsule's lowest point is at the player's origin.
    capsule->center = {0, 0.9f, 0};
    player->AddComponent<HumanoidRig>();
    player->AddComponent<Animator>()->SetController(AnimatorController::LoadNamed("Player"));
    auto* puppet = player->AddComponent<Puppet>();
    player->AddComponent<PlayerAnimation>();
    auto* taker = player->AddComponent<PlayerTaker>();
    taker->itemPlaceHolder = &holder->transform();
    taker->puppet = puppet;
    // Each pair holds the address of a solver field in the taker, so the loop body can fill both
    // hands' fields with the same code.
    for (auto [solver, limb] : {std::pair{&taker->leftHandIK, HumanBone::LeftHand},
                                std::pair{&taker->rightHandIK, HumanBone::RightHand}}) {
        auto* ik = player->AddComponent<LimbIK>();
        ik->limb = limb;
        // Solvers start off, leaving the hands to the animation until something enables them.
        ik->SetEnabled(false);
        *solver = ik;
    }
    taker->pickupTimerDisc = disc;
    auto* data = player->AddComponent<PlayerData>();
    player->AddComponent<Player>();
    auto* trigger = triggerObject->AddComponent<PlayerPickupTrigger>();
    // The trigger knows its taker, and both the taker and the player data point to this one
    // trigger; all three links are set before construction ends.
    trigger->taker = taker;
    taker->pickupTrigger = trigger;
    data->pickupTrigger = trigger;
    engine->EndConstruction();
    return *taker;
}

JoystickData& HeistWorld::MakeJoystick() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Parents the object before sizing it, and returns the image so the caller can set its shape
    // or colour.
    auto element = [](const std::string& name, GameObject& parent, Vector2 size) -> Image& {
        GameObject* object = GameObject::Create(name);
        object->transform().SetParent(&parent.transform(), false);
        RectTransform::Of(*object).SetSizeDelta(size);
        return *object->AddComponent<Image>();
    };
    Image& area = element("Joystick", *canvas, {1080, 1920});
    // Fully clear, so of the joystick only the ring and the knob are seen.
    area.color = Color::Clear();
    auto* joystick = area.gameObject().AddComponent<Joystick>();
    Image& ring = element("Background", area.gameObject(), {300, 300});
    ring.shape = Image::Shape::Ring;
    Image& knob = element("Handle", ring.gameObject(), {100, 100});
    knob.shape = Image::Shape::Circle;
    joystick->background = &ring.rectTransform();
    joystick->handle = &knob.rectTransform();
    GameObject* direction = GameObject::Create("Direction");
    direction->transform().SetParent(&ring.transform(), false);
    GameObject* deform = GameObject::Create("Deform");
    // Placed below the direction object, so turning that object turns the deform animation with
    // it.
    deform->transform().SetParent(&direction->transform(), false);
    deform->AddComponent<Animator>()->SetController(AnimatorController::LoadNamed("JoystickDeform"));
    return *direction->AddComponent<JoystickData>();
}

ScriptedInput& HeistWorld::Script() {
    return engine->GetSystem<InputSystem>()->Script();
}

// For deflection (0, 1) with the default times, finger 0 lands at (270, 300) at time 0 and moves
// to (270, 375) at 0.05.
void HeistWorld::HoldJoystick(const Vector2& deflection, float at, float moveAfter) {
    Script().FingerDown(0, joystickCentre, at);
    Script().FingerMove(0, joystickCentre + deflection * joystickRadius, at + moveAfter);
}

// The target is measured from the centre, not from the last position, so deflections replace each
// other and don't add up. The finger must already be down, as HoldJoystick leaves it.
void HeistWorld::MoveJoystick(const Vector2& deflection, float at) {
    Script().FingerMove(0, joystickCentre + deflection * joystickRadius, at);
}

// The finger lifts at the centre, wherever it was last moved.
void HeistWorld::ReleaseJoystick(float at) {
    Script().FingerUp(0, joystickCentre, at);
}

}  // namespace hh::test
