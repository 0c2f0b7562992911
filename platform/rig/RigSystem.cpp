#include "platform/rig/RigSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"

namespace hh {
namespace {

template <class T, class F>
void ForEach(std::vector<Ref<T>>& list, const char* method, F&& step) {
    std::erase_if(list, [](const Ref<T>& entry) { return !entry; });
    for (size_t i = 0; i < list.size(); ++i) {
        T* item = list[i].Get();
        if (item) Engine::Guard(item, method, [&] { step(*item); });
    }
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& entry) { return entry == &item; });
}

}  // namespace

void RigSystem::FixedStep() {
    ForEach(puppets, "StepMuscles", [](Puppet& puppet) { puppet.StepMuscles(Time::fixedDeltaTime); });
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
