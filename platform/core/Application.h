#pragma once

#include <string>

namespace hh {

// Process-wide settings the game may change and the host honours.
struct Application {
    static inline int targetFrameRate = -1;  // -1: as fast as the display allows
    static inline int vSyncCount = 1;        // 0: vertical sync off
    static inline bool isPlaying = true;
    static inline bool isFocused = true;
    static inline bool isPaused = false;
    static inline bool quitRequested = false;
    static inline std::string persistentDataPath;  // folder of prefs, events and screenshots

    // Tells every behaviour (OnApplicationPause) when the app goes to the background or comes back.
    static void SetPaused(bool paused);
    static void Quit() { quitRequested = true; }
    static void Reset();
};

}  // namespace hh
