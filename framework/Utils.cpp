/*
 * Small helpers over the platform's random, destroy and input calls, with no state of their own.
 */
#include "framework/Utils.h"

#include "platform/core/Random.h"
#include "platform/input/Input.h"

hh::Vector3 Utils::RandomPointInBounds(const hh::Bounds& bounds) const {
    hh::Vector3 min = bounds.Min(), max = bounds.Max();
    // One statement per axis keeps the draws from the random sequence in x, y, z order.
    float x = hh::Random::Range(min.x, max.x);
    float y = hh::Random::Range(min.y, max.y);
    float z = hh::Random::Range(min.z, max.z);
    return {x, y, z};
}

void Utils::DestroyAfter(hh::GameObject* object, float sec) {
    hh::Destroy(object, sec);
}

bool Utils::BackKeyDown() {
    return hh::Input::GetKeyDown(hh::KeyCode::Escape) || hh::Input::GetKeyDown(hh::KeyCode::Backspace);
}
