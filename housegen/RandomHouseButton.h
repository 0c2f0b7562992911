#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// The level selector's "Random house" button: asks for a generated house in place of the next
// level and goes to the loading scene. The selector's start forgets a random house picked before.
class RandomHouseButton : public hh::Behaviour {
public:
    std::string loadingScene = "HouseLoading";

    void Awake() override;
    void BtnRandomHouse();

    static void Describe(hh::TypeBuilder<RandomHouseButton>& type);
};
