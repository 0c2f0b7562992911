#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Transform;
}

class HomePoint;

// The patrol points of one enemy: every HomePoint on this object and its descendants.
class Home : public hh::Behaviour {
public:
    std::vector<hh::Ref<HomePoint>> points;

    static void Describe(hh::TypeBuilder<Home>& type);

    // A random point other than `exclude`; the list is gathered once, on first use. Null for an
    // empty home, and `exclude` itself when it is the only point.
    hh::Transform* GetRandomPoint(HomePoint* exclude);
};
