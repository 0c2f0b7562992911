#pragma once

#include "platform/core/Component.h"

namespace hh {
class Button;
class Engine;
}  // namespace hh

class AutoplayRun;

// Presses on through the home screen as a person does: the grid house button once the last level
// of a loop is won or given up and the run's loop goes on there, LEVELS after giving up another
// level, else Play, which goes on with the stored level. In the level selector it picks the level
// after the one given up.
class HomeBot : public hh::Behaviour {
public:
    // A second between taps, so that a scene on its way is not pressed twice.
    float tapEvery = 1;

    // Every scene that loads with a home screen or a level selector gets a bot.
    static void AttachOnLoad(hh::Engine& engine);

    void Update() override;

private:
    static hh::Button* HomeButton(const AutoplayRun* run);
    static hh::Button* SelectorButton(const AutoplayRun* run);

    float timer = 1;
};
