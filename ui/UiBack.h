#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// The way back from a screen outside the round (the level selector): its button or the back key
// returns to the first scene.
class UiBack : public hh::Behaviour {
public:
    // Every frame: the back key does what the button does.
    void Update() override;

    // Loads the first scene, whose home screen leads on.
    void BtnBack();

    static void Describe(hh::TypeBuilder<UiBack>& type);
};
