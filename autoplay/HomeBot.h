#pragma once

#include "platform/core/Component.h"

namespace hh {
class Engine;
}

// Presses on through the home screen as a person does: the grid house button once the last level
// of a loop is won and the run's loop goes on there, else Play, which goes on with the stored level.
class HomeBot : public hh::Behaviour {
public:
    // A second between taps, so that a scene on its way is not pressed twice.
    float tapEvery = 1;

    // Every scene that loads with a home screen gets a bot.
    static void AttachOnLoad(hh::Engine& engine);

    void Update() override;

private:
    float timer = 1;
};
