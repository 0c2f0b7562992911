/*
 * Keeps a list of animators without duplicates and evaluates it once a frame with that frame's
 * delta time, after dropping references to destroyed ones.
 */
#include "platform/anim/AnimSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/Time.h"

namespace hh {

void AnimSystem::AfterUpdate() {
    FrameProfile::Scope profile(FramePhase::Animation);
    std::erase_if(animators, [](const Ref<Animator>& animator) { return !animator; });
    // Enabling an animator from another one's callback must not move the list under us.
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* animator = animators[i].Get();
        // An earlier animator's callback may have destroyed this one since the clean-up above, so
        // the reference is tested again.
        if (!animator) continue;
        Engine::Guard(animator, "Evaluate", [&] { animator->Evaluate(Time::deltaTime); });
    }
}

void AnimSystem::Add(Animator& animator) {
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
        animators.emplace_back(animator);
}

void AnimSystem::Remove(Animator& animator) {
    std::erase_if(animators, [&](const Ref<Animator>& entry) { return entry == &animator; });
}

}  // namespace hh
