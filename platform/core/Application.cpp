/*
 * Passes a change of the pause state on to the behaviours and puts the application's flags back to
 * their defaults.
 */
#include "platform/core/Application.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace hh {

void Application::SetPaused(bool paused) {
    if (isPaused == paused) return;
    // Set before the calls, so a behaviour that reads isPaused in its handler sees the new state.
    isPaused = paused;
    Engine::Get().ForEachObject(
        [paused](GameObject& object) {
            for (auto* behaviour : object.GetComponents<Behaviour>()) {
                Engine::Guard(behaviour, "OnApplicationPause",
                              [behaviour, paused] { behaviour->OnApplicationPause(paused); });
            }
        },
        false);
}

// Leaves persistentDataPath as it is.
void Application::Reset() {
    targetFrameRate = -1;
    vSyncCount = 1;
    isPlaying = true;
    isFocused = true;
    isPaused = false;
    quitRequested = false;
}

}  // namespace hh
