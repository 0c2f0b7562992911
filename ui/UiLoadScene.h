#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// A button's way to a scene of the build list, by name.
class UiLoadScene : public hh::Behaviour {
public:
    std::string sceneName;
    // Backspace or Escape loads it too (the desktop's back key).
    bool onBackKey = false;

    static void Describe(hh::TypeBuilder<UiLoadScene>& type);

    void Update() override;

    void BtnLoad();
};
