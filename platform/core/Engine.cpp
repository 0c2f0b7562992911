/*
 * Runs the game loop and controls the lifetime of scenes, objects and behaviour callbacks. Tick
 * advances the clock, performs a requested scene load, sends Start, runs the fixed steps, then
 * Update, LateUpdate, rendering and the end-of-frame work. Activate and Deactivate keep Awake,
 * OnEnable and OnDisable paired through flags on each behaviour. Destroy only queues;
 * FlushDestroys sends the last callbacks, marks the dead through their life record and then sweeps
 * them from the lists. Callbacks may add objects at nearly every point, so walks here go by index
 * up to the starting size or over a copy.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hh {

Engine::Engine() {
    if (current) throw std::logic_error("only one Engine may exist at a time");
    current = this;
    Time::Reset();
    // Both starting scenes have build index -1, as neither comes from the build list. The untitled
    // one is active, so CreateGameObject has a scene to use before the first load.
    auto persistent = MakeScene("DontDestroyOnLoad", -1);
    persistentScene = persistent.get();
    scenes.push_back(std::move(persistent));
    auto untitled = MakeScene("Untitled", -1);
    activeScene = untitled.get();
    scenes.push_back(std::move(untitled));
}

Engine::~Engine() {
    // Scenes go first, while the systems can still hear SceneUnloading and OnDestroy callbacks can
    // still reach the engine through Get(). That is also why `current` is cleared last.
    for (auto& scene : scenes) UnloadScene(*scene);
    systems.clear();
    objects.clear();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) throw std::logic_error("no Engine is running");
    return *current;
}

std::unique_ptr<Scene> Engine::MakeScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    // Handles count up from 1 and are not reused, so a scene loaded a second time gets a new one.
    scene->handle = nextSceneHandle++;
    return scene;
}

void Engine::Tick(float realDeltaTime) {
    FrameProfile::BeginFrame();
    FrameProfile::Scope profile(FramePhase::Update);
    ++Time::frameCount;
    Time::unscaledDeltaTime = realDeltaTime;
    Time::unscaledTime += realDeltaTime;
    Time::realtimeSinceStartup += realDeltaTime;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a frame of 0.4 s
    // advances game time by 0.05 s. The unscaled clocks above take the full 0.4 s.
    Time::deltaTime = std::min(realDeltaTime, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;

    // The request is cleared before the load runs, so a request made by a callback during the load
    // is kept for the next frame. Loading ahead of StartPending lets the new scene's behaviours
    // get Start in this same frame.
    if (requestedScene >= 0) LoadSceneNow(std::exchange(requestedScene, -1));
    // Must come before the phases, since RunPhase skips a behaviour that has not started.
    StartPending();
    RunFixedSteps();

    for (auto& system : systems) system->BeforeUpdate();
    RunPhase(PhaseUpdate, &Behaviour::Update, "Update");
    routines.FireInvokes();
    routines.Resume(RoutineScheduler::Point::Frame);
    for (auto& system : systems) system->AfterUpdate();
    RunPhase(PhaseLateUpdate, &Behaviour::LateUpdate, "LateUpdate");
    for (auto& system : systems) system->AfterLateUpdate();

    for (auto& system : systems) system->Render();
    EndOfFrame();
}

void Engine::StartPending() {
    // The swap leaves pendingStart free to grow while Start callbacks run. A behaviour enabled by
    // one of them gets its own Start in the next frame.
    std::swap(starting, pendingStart);
    for (auto& ref : starting) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour || behaviour->started) continue;
        // One that is not live yet is queued again by its OnEnable, so inactive levels cost
        // nothing here frame after frame.
        if (!behaviour->IsActiveAndEnabled() || !behaviour->awoken) continue;
        // Set before the call, so a Start that throws is not repeated and a second queue entry for
        // the same behaviour is skipped.
        behaviour->started = true;
        Guard(behaviour, "Start", [behaviour] { behaviour->Start(); });
    }
    starting.clear();
}

// Splits scaled game time into steps of equal length and carries the remainder over. With a step
// of 0.02 and 0.05 accumulated, two steps run and 0.01 waits for a later frame. At a time scale of
// 0 nothing is added.
void Engine::RunFixedSteps() {
    fixedAccumulator += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    const double fixed = Time::fixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short of it; otherwise
    // that step would slip to the next frame. A fixed step of zero or less disables stepping.
    for (int step = 0; fixed > 0 && fixedAccumulator >= fixed - 1e-7; ++step) {
        // A frame that falls this far behind drops the rest of its backlog; the game slows down
        // instead of freezing.
        if (step == maxFixedStepsPerFrame) {
            fixedAccumulator = 0;
            break;
        }
        fixedAccumulator -= fixed;
        Time::inFixedTimeStep = true;
        // Code called during a step reads the fixed length from Time::deltaTime. The frame's own
        // value is put back after the loop, for Update and all that follows.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += fixed;
        RunPhase(PhaseFixedUpdate, &Behaviour::FixedUpdate, "FixedUpdate");
        for (auto& system : systems) system->FixedStep();
        routines.Resume(RoutineScheduler::Point::FixedStep);
        Time::inFixedTimeStep = false;
    }
    Time::deltaTime = frameDelta;
}

// Behaviours added by a callback are appended past `n` and wait for the next pass. The pointer is
// taken out of the entry before the call because an append may move the list's storage. The sweep
// in FlushDestroys shrinks this list, so it must not run during a pass.
void Engine::RunPhase(uint32_t phase, void (Behaviour::*step)(), const char* name) {
    for (size_t i = 0, n = phaseList.size(); i < n; ++i) {
        if (!(phaseList[i].phases & phase)) continue;
        Behaviour* behaviour = phaseList[i].behaviour.Get();
        if (!behaviour || !behaviour->started || !behaviour->IsActiveAndEnabled()) continue;
        Guard(behaviour, name, [behaviour, step] { (behaviour->*step)(); });
    }
}

// Selects as RunPhase does but without Guard: an exception from `step` ends the walk and reaches
// the caller.
void Engine::ForEachInPhase(uint32_t phase, const std::function<void(Behaviour&)>& step) {
    for (size_t i = 0, n = phaseList.size(); i < n; ++i) {
        if (!(phaseList[i].phases & phase)) continue;
        Behaviour* behaviour = phaseList[i].behaviour.Get();
        if (!behaviour || !behaviour->started || !behaviour->IsActiveAndEnabled()) continue;
        step(*behaviour);
    }
}

void Engine::EndOfFrame() {
    // Routines resume before the queue is flushed, so what was destroyed during this frame is
    // still there for them.
    routines.Resume(RoutineScheduler::Point::EndOfFrame);
    for (auto& delayed : delayedDestroys) {
        if (delayed.target && Time::time >= delayed.at) {
            destroyQueue.push_back(delayed.target);
            // An emptied target marks the entry as moved to the queue. The erase below drops it
            // together with entries whose target died earlier by other means.
            delayed.target.Reset();
        }
    }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& delayed) { return !delayed.target; });
    FlushDestroys();
}

// Builds the log prefix. Without a component it is "Engine", so a failing load reads
// "Engine.LoadScene" and the scene's name. A dead component is not asked for its type or object.
void Engine::ReportFailure(const Component* component, std::string_view method, const std::exception& error) {
    std::string where = "Engine";
    if (component) {
        where = component->IsAlive()
                    ? fmt::format("{} on '{}'", component->TypeName(), component->gameObject().name)
                    : std::string("a destroyed component");
    }
    Debug::LogError("{}.{}: {}", where, method, error.what());
}

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    std::unique_ptr<GameObject> object(new GameObject());
    GameObject* created = object.get();
    created->name = std::move(name);
    created->ownerScene = scene ? scene : activeScene;
    objects.push_back(std::move(object));
    // The Transform must be added before the next line, which lists it among the scene's roots. A
    // new object is always a root at first.
    created->AddComponent<Transform>();
    created->ownerScene->roots.push_back(created->transformComponent);
    return created;
}

// Files a new behaviour under the phases it takes part in and wakes it when its object is active.
// One on an inactive object waits for UpdateActivation.
void Engine::ComponentAdded(Component& component, uint32_t phases) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    behaviour->phases = phases;
    // A behaviour without phases stays out of the list, so it costs nothing per frame.
    if (phases != PhaseNone) phaseList.push_back({behaviour, phases});
    if (construction > 0) {
        pendingAwake.emplace_back(behaviour);
        return;
    }
    if (component.gameObject().ActiveInHierarchy()) Activate(*behaviour);
}

void Engine::BeginConstruction() {
    ++construction;
}

// Constructions nest, and only the outermost end wakes the waiting behaviours. The count is
// already zero by then, so components added by an Awake are activated directly.
void Engine::EndConstruction() {
    if (--construction > 0) return;
    std::vector<Ref<Component>> waiting;
    // Taken out of the member first, because an Awake may start another construction that fills
    // pendingAwake again.
    std::swap(waiting, pendingAwake);
    for (auto& ref : waiting) {
        auto* behaviour = dynamic_cast<Behaviour*>(ref.Get());
        // Those on inactive objects are dropped here; they get Awake when their object becomes
        // active.
        if (behaviour && behaviour->gameObject().ActiveInHierarchy()) Activate(*behaviour);
    }
}

// Sends Awake once in a behaviour's life and OnEnable once per enabling. Each flag is set before
// its callback, so a nested call does not send it twice. A disabled behaviour on an active object
// still gets Awake, but neither OnEnable nor Start.
void Engine::Activate(Behaviour& behaviour) {
    Ref<Behaviour> alive(behaviour);
    if (!behaviour.awoken) {
        behaviour.awoken = true;
        Guard(&behaviour, "Awake", [&behaviour] { behaviour.Awake(); });
    }
    // Awake may have destroyed or disabled the behaviour or deactivated its object, so everything
    // is checked again.
    if (!alive || !behaviour.enabled || behaviour.enableCalled) return;
    if (!behaviour.gameObject().ActiveInHierarchy()) return;
    behaviour.enableCalled = true;
    if (!behaviour.started) pendingStart.emplace_back(behaviour);
    Guard(&behaviour, "OnEnable", [&behaviour] { behaviour.OnEnable(); });
}

// Sends OnDisable only to match an earlier OnEnable. Routines stop when the object goes inactive
// or something is destroyed, but keep running when only the behaviour is disabled.
void Engine::Deactivate(Behaviour& behaviour, bool stopRoutines) {
    if (stopRoutines) routines.StopAll(behaviour);
    if (!behaviour.enableCalled) return;
    behaviour.enableCalled = false;
    Guard(&behaviour, "OnDisable", [&behaviour] { behaviour.OnDisable(); });
}

void Engine::ActivationChanged(GameObject& object) {
    // Nothing is sent while building; EndConstruction acts on the final state instead.
    if (construction > 0) return;
    UpdateActivation(object);
}

void Engine::UpdateActivation(GameObject& object) {
    bool active = object.ActiveInHierarchy();
    // Components may be added by the callbacks: walk by index over what was there before.
    for (size_t i = 0, n = object.components.size(); i < n; ++i) {
        object.components[i]->OnHierarchyChanged();
        auto* behaviour = dynamic_cast<Behaviour*>(object.components[i].get());
        if (!behaviour || !behaviour->IsAlive()) continue;
        if (active) {
            Activate(*behaviour);
        } else {
            Deactivate(*behaviour, true);
        }
    }
    auto children = walkLists.Copy(object.transform().Children());
    for (Transform* child : *children) {
        // A child switched off itself was inactive before and stays so, whatever its parent does,
        // so its whole branch is skipped.
        if (child->IsAlive() && child->gameObject().activeSelf) UpdateActivation(child->gameObject());
    }
}

void Engine::EnabledChanged(Behaviour& behaviour) {
    // A behaviour not yet awake needs nothing here: Activate reads `enabled` when its turn comes.
    if (construction > 0 || !behaviour.awoken) return;
    if (behaviour.enabled && behaviour.gameObject().ActiveInHierarchy()) {
        Activate(behaviour);
    } else if (!behaviour.enabled) {
        Deactivate(behaviour, false);
    }
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the Transform of '{}' is not allowed; destroy the object instead",
                        static_cast<Transform*>(object)->gameObject().name);
        return;
    }
    if (delay > 0) {
        // Due times use scaled game time, so a pause holds them back. A delay of 2 set at time 10
        // is met at the end of the first frame whose time reaches 12. The queued flag is not set,
        // so a plain Destroy can still come first.
        delayedDestroys.push_back({object, Time::time + delay});
        return;
    }
    if (object->destroyQueued) return;
    object->destroyQueued = true;
    destroyQueue.emplace_back(object);
}

void Engine::FlushDestroys() {
    // OnDestroy callbacks may queue more objects; the loop takes them batch by batch until none
    // are left.
    while (!destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        std::swap(batch, destroyQueue);
        for (auto& ref : batch) {
            if (Object* object = ref.Get()) DestroyNow(*object);
        }
    }
    // Only a destruction leaves the dead in these lists: a frame without one sweeps nothing.
    if (!std::exchange(destroyedSinceSweep, false)) return;
    // This frees the memory of dead objects and their components. Until here a destroyed object is
    // only marked dead.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& object) { return !object->IsAlive(); });
    std::erase_if(phaseList, [](const PhaseEntry& entry) { return !entry.behaviour; });
    std::erase_if(pendingStart, [](const Ref<Behaviour>& ref) { return !ref; });
}

void Engine::DestroyNow(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    }
}

namespace {

// Lists parents before their children, which is the order of the callbacks in a destruction.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

void Engine::DestroyObjectNow(GameObject& object) {
    if (!object.IsAlive()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree gets OnDisable before any part of it gets OnDestroy. Life flags are
    // cleared only after both passes, so callbacks still find every member alive.
    for (GameObject* member : subtree) {
        for (auto& component : member->components) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) Deactivate(*behaviour, true);
        }
    }
    for (GameObject* member : subtree) {
        for (auto& component : member->components) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (behaviour && behaviour->awoken)
                Guard(behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
        }
    }
    // Only the top object is unlinked; links inside the subtree stay, since all of it dies
    // together.
    std::erase(object.transform().SiblingList(), &object.transform());
    object.transform().parent = nullptr;
    destroyedSinceSweep = true;
    for (GameObject* member : subtree) {
        for (auto& component : member->components) component->life->alive = false;
        member->life->alive = false;
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        Deactivate(*behaviour, true);
        if (behaviour->awoken) Guard(behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
    }
    GameObject& owner = component.gameObject();
    destroyedSinceSweep = true;
    // Cleared before the erase, which frees the component at once, unlike a game object that waits
    // for the sweep. `component` must not be used after the erase.
    component.life->alive = false;
    std::erase_if(owner.components,
                  [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Moves the whole tree from its root, even when called on a child. A load unloads only the
    // active scene, so the persistent one survives.
    MoveToScene(object.transform().Root().gameObject(), *persistentScene);
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
    if (&object.scene() == &scene) return;
    Transform& transform = object.transform();
    if (!transform.Parent()) {
        std::erase(object.scene().roots, &transform);
        scene.roots.push_back(&transform);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree) member->ownerScene = &scene;
}

// Visits parents before children. The alive check is needed because the copied lists may hold
// objects that an earlier visit destroyed. An inactive object ends its branch, so activeSelf is
// enough to test on the way down.
void Engine::VisitHierarchy(const Transform& root, const std::function<void(GameObject&)>& visit,
                            bool includeInactive) const {
    GameObject& object = root.gameObject();
    if (!object.IsAlive()) return;
    if (!includeInactive && !object.activeSelf) return;
    visit(object);
    auto children = walkLists.Copy(root.Children());
    for (Transform* child : *children) VisitHierarchy(*child, visit, includeInactive);
}

void Engine::VisitRoots(const Scene& scene, const std::function<void(GameObject&)>& visit,
                        bool includeInactive) const {
    auto roots = walkLists.Copy(scene.roots);
    for (Transform* root : *roots) VisitHierarchy(*root, visit, includeInactive);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    VisitRoots(*activeScene, visit, includeInactive);
    for (const auto& scene : scenes) {
        if (scene.get() != activeScene && scene.get() != persistentScene)
            VisitRoots(*scene, visit, includeInactive);
    }
    VisitRoots(*persistentScene, visit, includeInactive);
}

void Engine::SetBuildList(std::vector<std::shared_ptr<SceneSource>> sources) {
    buildList = std::move(sources);
}

void Engine::RequestSceneLoad(int buildIndex) {
    // Only remembered here and acted on by the next Tick. The last request wins, and a negative
    // index means none.
    requestedScene = buildIndex;
}

void Engine::UnloadScene(Scene& scene) {
    for (auto& system : systems) system->SceneUnloading(scene);
    // Copied because each destruction unlinks a root from its list.
    std::vector<Transform*> roots = scene.roots;
    for (Transform* root : roots) DestroyObjectNow(root->gameObject());
    scene.loaded = false;
    FlushDestroys();
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Debug::LogError("Scene {} is not in the build list ({} scenes)", buildIndex, buildList.size());
        return false;
    }
    SceneSource& source = *buildList[buildIndex];
    // Prepared before anything is unloaded, so a source that fails leaves the running scene as it
    // was.
    if (!source.Prepare()) {
        Debug::LogError("Scene '{}' could not be loaded; the current scene stays", source.Name());
        return false;
    }
    Scene* old = activeScene;
    // This also sweeps the dead objects, which must happen before their Scene is freed below, as
    // they point to it.
    UnloadScene(*old);
    auto fresh = MakeScene(source.Name(), buildIndex);
    activeScene = fresh.get();
    std::erase_if(scenes, [old](const std::unique_ptr<Scene>& scene) { return scene.get() == old; });
    scenes.push_back(std::move(fresh));

    BeginConstruction();
    // The guard turns a standard exception from Populate into a log entry, so EndConstruction
    // still runs and the construction count returns to its earlier value.
    Guard(nullptr, "LoadScene " + source.Name(), [&source] { source.Populate(); });
    EndConstruction();
    Debug::Log("Scene '{}' loaded ({} root objects)", activeScene->name, activeScene->roots.size());
    // Listeners run after Awake and OnEnable of the new objects but before their Start, which
    // waits for StartPending.
    sceneLoaded.Invoke(*activeScene);
    return true;
}

void Destroy(Object* object, float delay) {
    Engine::Get().Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    // Null returns before Get(), which throws when no engine is running.
    if (object) Engine::Get().DontDestroyOnLoad(*object);
}

}  // namespace hh
