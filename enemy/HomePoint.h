#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class Home;

// A patrol point: an enemy of its home that walks into it is sent on to another point after a
// pause of 1 to 7 seconds, unless he is busy with an item.
class HomePoint : public hh::Behaviour {
public:
    hh::Ref<Home> home;

    static void Describe(hh::TypeBuilder<HomePoint>& type);

    void OnTriggerEnter(hh::Collider& other) override;
};
