#pragma once

#include <array>
#include <chrono>
#include <string_view>

namespace hh {

// The parts of a frame whose cost the developer overlay and --stats show. Update is the
// behaviours' own code (scripts) and whatever the engine does outside the other phases.
enum class FramePhase { Update, Input, Physics, Animation, Navigation, UI, Render };

// Wall time spent in each phase of a frame. Phases nest (the whole tick is Update; physics runs
// inside it): each phase counts only its own time, so the phases of a frame add up to the frame.
class FrameProfile {
public:
    static constexpr int phaseCount = 7;
    using Seconds = std::array<double, phaseCount>;

    // Times one phase for as long as it lives.
    class Scope {
    public:
        explicit Scope(FramePhase phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FramePhase outer;
        bool hadOuter;
    };

    static std::string_view Name(FramePhase phase);
    // Starts a new frame; the one that ends becomes LastFrame (the engine calls it each tick).
    static void BeginFrame();
    // Seconds per phase (indexed by FramePhase) of the last complete frame.
    static const Seconds& LastFrame() { return last; }

private:
    using Clock = std::chrono::steady_clock;
    static void Charge(Clock::time_point now);

    static inline Seconds current{};
    static inline Seconds last{};
    static inline bool active = false;
    static inline FramePhase running = FramePhase::Update;
    static inline Clock::time_point since{};
};

}  // namespace hh
