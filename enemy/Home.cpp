/*
 * Picks a random patrol point in two passes over one list: the first counts the eligible points,
 * the second walks to the chosen one. Both use the same test, so the count and the walk agree.
 */
#include "enemy/Home.h"

#include <algorithm>

#include "enemy/HomePoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

void Home::Describe(hh::TypeBuilder<Home>& type) {
    type.Field("points", &Home::points);
}

hh::Transform* Home::GetRandomPoint(HomePoint* exclude) {
    // Points already listed by content are kept; the children are searched only when there are
    // none.
    if (points.empty()) {
        for (HomePoint* point : gameObject().GetComponentsInChildren<HomePoint>()) points.emplace_back(point);
    }
    // Counted, then walked to the chosen one, so a patrol step allocates no list of choices.
    auto eligible = [exclude](const hh::Ref<HomePoint>& point) { return point && point.Get() != exclude; };
    int choices = static_cast<int>(std::count_if(points.begin(), points.end(), eligible));
    if (choices == 0) {
        hh::Debug::LogWarning("Home '{}' has no other point to walk to", gameObject().name);
        return exclude ? &exclude->transform() : nullptr;
    }
    int chosen = hh::Random::Range(0, choices);
    for (const hh::Ref<HomePoint>& point : points) {
        // `chosen` drops only on eligible points: with 3 choices and `chosen` 2, two are passed
        // and the third is returned.
        if (eligible(point) && chosen-- == 0) return &point->transform();
    }
    return nullptr;
}
