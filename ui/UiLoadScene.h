#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// A button's way to a scene of the build list, by name.
class UiLoadScene : public hh::Behaviour {
public:
    std::string sceneName;

    static void Describe(hh::TypeBuilder<UiLoadScene>& type);

    void BtnLoad();
};
