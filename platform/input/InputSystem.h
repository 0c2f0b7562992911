#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputRecording.h"
#include "platform/input/ScriptedInput.h"

union SDL_Event;

namespace hh {

// Reads the devices into `Input` before each frame's Update: the SDL events the host hands over
// since the last frame, then the scripted events now due.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Takes one SDL event (keys, mouse, fingers, focus); the host calls it for every event it polls.
    void HandleEvent(const SDL_Event& event);
    ScriptedInput& Script() { return script; }

    // Keeps every event read from now on, with the script clock's time of its frame.
    void StartRecording();
    // The events kept since StartRecording; recording stops.
    InputRecording StopRecording();

    void BeforeUpdate() override;

private:
    int FingerId(int64_t sdlFinger, bool allocate);

    std::vector<InputEvent> pending;
    ScriptedInput script;
    std::map<int64_t, int> fingers;
    bool recording = false;
    InputRecording recorded;
};

}  // namespace hh
