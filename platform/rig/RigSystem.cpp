/*
 * Keeps lists of puppets and limb solvers and runs their stages at set points of the frame.
 * Muscles are driven by one of two routes, chosen in the constructor: Bullet's pre-step callback
 * on a shared world, or FixedStep when there is no physics service. The lists hold weak
 * references, and dead entries are swept out at the start of each pass.
 */
#include "platform/rig/RigSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/FrameProfile.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"

namespace hh {
namespace {

// Loops by index and rereads the size because a step may add to the list and reallocate it, which
// would invalidate iterators. The null check covers an entry that dies during the pass.
template <class T, class F>
void ForEach(std::vector<Ref<T>>& list, const char* method, F&& step) {
    FrameProfile::Scope profile(FramePhase::Animation);
    std::erase_if(list, [](const Ref<T>& entry) { return !entry; });
    for (size_t i = 0; i < list.size(); ++i) {
        T* item = list[i].Get();
        if (item) Engine::Guard(item, method, [&] { step(*item); });
    }
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // An item added twice would otherwise be stepped twice in each pass.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& entry) { return entry == &item; });
}

}  // namespace

RigSystem::RigSystem() : physics(PhysicsSystem::Current()) {
    if (!physics) return;
    // Bullet calls this before each step of the shared world, with the step's length.
    auto preStep = [](btDynamicsWorld* world, btScalar timeStep) {
        // The user info is the `this` registered below; a lambda without captures is needed to
        // convert to Bullet's plain function pointer.
        static_cast<RigSystem*>(world->getWorldUserInfo())->DriveMuscles(timeStep);
    };
    physics->World().setInternalTickCallback(preStep, this, true);
}

// The callback holds a raw `this`, so it is cleared while the same service still exists; otherwise
// its world must not be touched.
RigSystem::~RigSystem() {
    if (physics && PhysicsSystem::Current() == physics)
        physics->World().setInternalTickCallback(nullptr, nullptr, true);
}

void RigSystem::FixedStep() {
    // With a shared world the callback already drives the muscles, and doing it here too would
    // drive them twice.
    if (!physics) DriveMuscles(Time::fixedDeltaTime);
}

void RigSystem::DriveMuscles(float deltaTime) {
    ForEach(puppets, "StepMuscles", [deltaTime](Puppet& puppet) { puppet.StepMuscles(deltaTime); });
}

void RigSystem::BeforeUpdate() {
    ForEach(puppets, "RestoreBones", [](Puppet& puppet) { puppet.RestoreBones(); });
}

void RigSystem::AfterUpdate() {
    ForEach(solvers, "Solve", [](LimbIK& solver) { solver.Solve(); });
    ForEach(puppets, "ReadTargets", [](Puppet& puppet) { puppet.ReadTargets(); });
}

void RigSystem::Add(Puppet& puppet) {
    AddOnce(puppets, puppet);
}
void RigSystem::Remove(Puppet& puppet) {
    RemoveFrom(puppets, puppet);
}
void RigSystem::Add(LimbIK& solver) {
    AddOnce(solvers, solver);
}
void RigSystem::Remove(LimbIK& solver) {
    RemoveFrom(solvers, solver);
}

}  // namespace hh
