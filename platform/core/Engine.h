#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/ScratchLists.h"

namespace hh {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;

// An engine service that joins the frame at fixed points (physics, input, tweens, cameras, render).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After FixedUpdate of each fixed step: simulate and send contact callbacks.
    virtual void FixedStep() {}
    // Before Update: read input.
    virtual void BeforeUpdate() {}
    // After Update and the routines: advance tweens.
    virtual void AfterUpdate() {}
    // After LateUpdate: drive cameras.
    virtual void AfterLateUpdate() {}
    // Draw the frame.
    virtual void Render() {}
    // Before a scene's objects are destroyed by a scene load.
    virtual void SceneUnloading(Scene& /*scene*/) {}
};

// The running game: owns every scene object, runs the frame, keeps scenes and timed work.
// One engine exists at a time; the static helpers of the object model reach it through Get().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current() { return current; }

    // The most fixed steps one frame runs, whatever the fixed step and the frame's length.
    static constexpr int maxFixedStepsPerFrame = 100;

    // One frame of `realDeltaTime` seconds of real time.
    void Tick(float realDeltaTime);

    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *system;
        systemTypes.emplace_back(typeid(S));
        systems.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (size_t i = 0; i < systems.size(); ++i) {
            if (systemTypes[i] == typeid(S)) return static_cast<S*>(systems[i].get());
        }
        return nullptr;
    }

    RoutineScheduler& Routines() { return routines; }

    // Objects.
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);
    // Moves a root object and its children into another loaded scene.
    void MoveToScene(GameObject& object, Scene& scene);
    // Every live object of the loaded scenes in hierarchy order (the persistent set last).
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    // Calls `step` on each behaviour that overrides `phase`, is started, active and enabled.
    void ForEachInPhase(uint32_t phase, const std::function<void(Behaviour&)>& step);

    // While a scene or a clone is being built, components wait with Awake until it is complete.
    void BeginConstruction();
    void EndConstruction();

    // Scenes.
    Scene& ActiveScene() { return *activeScene; }
    Scene& PersistentScene() { return *persistentScene; }
    void SetBuildList(std::vector<std::shared_ptr<SceneSource>> scenes);
    const std::vector<std::shared_ptr<SceneSource>>& BuildList() const { return buildList; }
    void RequestSceneLoad(int buildIndex);
    // Loads a scene now (between frames only).
    bool LoadSceneNow(int buildIndex);
    Event<Scene&>& SceneLoaded() { return sceneLoaded; }

    // Runs `call` as one callback: an error it throws is logged naming the component and method,
    // and the game goes on.
    template <class F>
    static void Guard(const Component* component, std::string_view method, F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            ReportFailure(component, method, error);
        }
    }
    static void ReportFailure(const Component* component, std::string_view method,
                              const std::exception& error);

    // Engine-internal notifications from the object model.
    void ComponentAdded(Component& component, uint32_t phases);
    void ActivationChanged(GameObject& object);
    void EnabledChanged(Behaviour& behaviour);

private:
    void StartPending();
    void RunFixedSteps();
    void RunPhase(uint32_t phase, void (Behaviour::*step)(), const char* name);
    void EndOfFrame();
    void FlushDestroys();
    void DestroyNow(Object& object);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadScene(Scene& scene);
    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour, bool stopRoutines);
    void UpdateActivation(GameObject& object);
    void VisitHierarchy(const Transform& root, const std::function<void(GameObject&)>& visit,
                        bool includeInactive) const;
    void VisitRoots(const Scene& scene, const std::function<void(GameObject&)>& visit,
                    bool includeInactive) const;
    std::unique_ptr<Scene> MakeScene(std::string name, int buildIndex);

    static inline Engine* current = nullptr;

    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<std::type_index> systemTypes;
    RoutineScheduler routines;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    uint64_t nextSceneHandle = 1;

    struct PhaseEntry {
        Ref<Behaviour> behaviour;
        uint32_t phases;
    };
    std::vector<PhaseEntry> phaseList;
    std::vector<Ref<Behaviour>> pendingStart;
    std::vector<Ref<Behaviour>> starting;  // StartPending's batch, kept for its storage
    std::vector<Ref<Component>> pendingAwake;
    int construction = 0;

    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<Object>> destroyQueue;
    // Something was destroyed since the lists were last swept of the dead.
    bool destroyedSinceSweep = false;

    std::vector<std::shared_ptr<SceneSource>> buildList;
    int requestedScene = -1;
    Event<Scene&> sceneLoaded;
    double fixedAccumulator = 0;
    // Copies of the child lists a walk visits, since a visit may change them.
    mutable ScratchLists<Transform*> walkLists;
};

// The object model's free functions, as game code calls them.
void Destroy(Object* object, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// Same, into `found` (cleared first), so a caller that keeps the list allocates nothing once warm.
template <class T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace hh

#include "platform/core/GameObject.h"

namespace hh {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    return found;
}

// Hands every live component of type T, in the engine's order, to `take` until it returns false.
template <class T, class Take>
void VisitObjectsOfType(bool includeInactive, Take&& take) {
    // One reference captured: the walk's callable stays within std::function's own storage.
    struct Walk {
        Take& take;
        bool more = true;
    } walk{take};
    Engine::Get().ForEachObject(
        [&walk](GameObject& object) {
            for (const auto& component : object.Components()) {
                if (!walk.more) return;
                if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsAlive())
                    walk.more = walk.take(typed);
            }
        },
        includeInactive);
}

template <class T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive) {
    found.clear();
    VisitObjectsOfType<T>(includeInactive, [&found](T* typed) {
        found.push_back(typed);
        return true;
    });
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* first = nullptr;
    VisitObjectsOfType<T>(includeInactive, [&first](T* typed) {
        first = typed;
        return false;
    });
    return first;
}

}  // namespace hh
