/*
 * Drives pausing through Time::timeScale: a pause saves the scale and writes 0, a step puts the
 * saved scale back, and the next FrameStarted writes 0 again.
 */
#include "platform/inspector/PlayControl.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hh {

void PlayControl::SetPaused(bool pause) {
    // A repeated pause would otherwise save the 0 and lose the real scale.
    if (pause == paused) return;
    paused = pause;
    stepping = false;
    if (paused) {
        scaleWhilePaused = Time::timeScale;
        Time::timeScale = 0;
    } else {
        Time::timeScale = scaleWhilePaused;
    }
}

void PlayControl::StepOneFrame() {
    if (!paused) return;
    stepping = true;
    Time::timeScale = scaleWhilePaused;
}

float PlayControl::TimeScale() const {
    return paused ? scaleWhilePaused : Time::timeScale;
}

void PlayControl::SetTimeScale(float scale) {
    scale = std::max(scale, 0.0f);
    if (paused) {
        scaleWhilePaused = scale;
    } else {
        Time::timeScale = scale;
    }
}

void PlayControl::FrameStarted() {
    if (!stepping) return;
    stepping = false;
    Time::timeScale = 0;
}

}  // namespace hh
