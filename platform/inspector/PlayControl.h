#pragma once

namespace hh {

// Pause, single steps and the time scale, through Time::timeScale: a paused game gets frames of
// zero game time (real-time work still runs), so every step of the frame keeps running.
class PlayControl {
public:
    bool IsPaused() const { return paused; }
    void SetPaused(bool pause);
    // While paused, the next frame runs with the chosen time scale, then the game pauses again.
    void StepOneFrame();
    // The scale the game runs at while not paused.
    float TimeScale() const;
    void SetTimeScale(float scale);

    // Called once per frame after the frame's time was taken: ends a single step.
    void FrameStarted();

private:
    bool paused = false;
    bool stepping = false;
    float scaleWhilePaused = 1;
};

}  // namespace hh
