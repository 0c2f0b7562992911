#include "enemy/Home.h"

#include "enemy/HomePoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

void Home::Describe(hh::TypeBuilder<Home>& type) {
    type.Field("points", &Home::points);
}

hh::Transform* Home::GetRandomPoint(HomePoint* exclude) {
    if (points.empty()) {
        for (HomePoint* point : gameObject().GetComponentsInChildren<HomePoint>()) points.emplace_back(point);
    }
    std::vector<HomePoint*> choices;
    for (const hh::Ref<HomePoint>& point : points) {
        if (point && point.Get() != exclude) choices.push_back(point.Get());
    }
    if (choices.empty()) {
        hh::Debug::LogWarning("Home '{}' has no other point to walk to", gameObject().name);
        return exclude ? &exclude->transform() : nullptr;
    }
    return &choices[hh::Random::Range(0, static_cast<int>(choices.size()))]->transform();
}
