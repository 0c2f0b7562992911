/*
 * Splits wall time between nested phases with one shared clock: entering or leaving a scope
 * charges the time since the last switch to the phase that was running, then restarts the clock.
 */
#include "platform/core/FrameProfile.h"

namespace hh {

FrameProfile::Scope::Scope(FramePhase phase) : outer(running), hadOuter(active) {
    Clock::time_point now = Clock::now();
    if (active) Charge(now);
    active = true;
    running = phase;
    since = now;
}

FrameProfile::Scope::~Scope() {
    Clock::time_point now = Clock::now();
    Charge(now);
    active = hadOuter;
    running = outer;
    since = now;
}

std::string_view FrameProfile::Name(FramePhase phase) {
    static constexpr std::string_view names[phaseCount] = {"scripts",    "input", "physics", "animation",
                                                           "navigation", "UI",    "render"};
    return names[static_cast<int>(phase)];
}

void FrameProfile::BeginFrame() {
    // A scope still open here has its uncharged time counted in the new frame.
    last = current;
    current.fill(0);
}

void FrameProfile::Charge(Clock::time_point now) {
    current[static_cast<int>(running)] += std::chrono::duration<double>(now - since).count();
}

}  // namespace hh
