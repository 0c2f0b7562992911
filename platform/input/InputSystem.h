#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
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
    // Takes every event `source` raises from now on, until this system is destroyed; the source
    // (the host's list of polled events) must outlive it.
    void Listen(Event<const SDL_Event&>& source);
    // Takes no more device events (a replay feeds the input instead).
    void StopListening();
    ScriptedInput& Script() { return script; }

    // Keeps every event read from now on, with its frame counted from now (0: the next frame).
    void StartRecording();
    // The events kept since StartRecording; recording stops.
    InputRecording StopRecording();
    // While recording, keeps `value` as what the game decided under `name` in the frame whose input
    // was read last; a replay hands it back in that frame (ScriptedInput::NextDecision).
    void RecordDecision(std::string name, nlohmann::json value);

    void BeforeUpdate() override;

private:
    int FingerId(int64_t sdlFinger, bool allocate);

    std::vector<InputEvent> pending;
    ScriptedInput script;
    std::map<int64_t, int> fingers;
    Event<const SDL_Event&>* source = nullptr;
    Event<const SDL_Event&>::Id sourceListener = 0;
    bool recording = false;
    long long recordedFrames = 0;
    InputRecording recorded;
};

}  // namespace hh
