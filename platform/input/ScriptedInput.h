#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputRecording.h"

namespace hh {

// Timed input for tests, the bot and replays: events queued at times in seconds from the moment
// they are queued, on a clock that runs with real (unscaled) frame time. An event is read in the
// first frame that starts at or after its time (at 0: the next frame), in time order, queue order
// for ties.
class ScriptedInput {
public:
    // Sampling interval of drags: one move per 60 Hz frame.
    static constexpr float dragStep = 1.0f / 60.0f;

    void Queue(InputEvent event, float at = 0);

    // A finger pressed at `position` and lifted `hold` seconds later.
    void Tap(const Vector2& position, float at = 0, float hold = 0, int finger = 0);
    // A finger pressed at `from`, moved in a straight line to `to` over `duration`, then lifted
    // unless `release` is false.
    void Drag(const Vector2& from, const Vector2& to, float duration, float at = 0, int finger = 0,
              bool release = true);
    void FingerDown(int finger, const Vector2& position, float at = 0);
    void FingerMove(int finger, const Vector2& position, float at = 0);
    void FingerUp(int finger, const Vector2& position, float at = 0);

    // A mouse button clicked at `position`, released `hold` seconds later.
    void Click(int button, const Vector2& position, float at = 0, float hold = 0);
    void MouseMove(const Vector2& position, float at = 0);

    // A key pressed and released `hold` seconds later.
    void Key(KeyCode key, float at = 0, float hold = 0);
    void KeyDown(KeyCode key, float at = 0);
    void KeyUp(KeyCode key, float at = 0);

    // Queues a recording again: its frame 0 is the next frame. Its decisions wait for the game
    // to take them (NextDecision).
    void Play(const InputRecording& recording);

    // A decision of the replay, `framesAway` frames after the frame whose input was read last
    // (0: that frame; negative: its frame has gone by).
    struct PendingDecision {
        long long framesAway = 0;
        nlohmann::json value;
    };
    // Whether a replay plays that carries the run's decisions: older recordings do not, and a
    // stopped replay no longer does. Only then does a missing decision mean the replay went astray.
    bool ReplaysDecisions() const { return replaysDecisions; }
    // The replay's next decision under `name`; nothing when none is left.
    std::optional<PendingDecision> NextDecision(std::string_view name) const;
    // Forgets the replay's next decision under `name`, once the game has acted on it.
    void TakeDecision(std::string_view name);
    // Ends a replay that went astray, after one error line naming its file and `why`: its events
    // and decisions still to come are dropped, and the game goes on without them.
    void StopReplay(std::string_view why);

    // Appends the events due by now to `out`, then advances the clock by this frame's `seconds`.
    void Advance(float seconds, std::vector<InputEvent>& out);
    bool Idle() const { return queue.empty() && replay.empty(); }
    void Clear() {
        queue.clear();
        replay.clear();
        decisions.clear();
        replaysDecisions = false;
    }
    double Clock() const { return now; }

private:
    void QueueAt(double time, const InputEvent& event);

    struct Timed {
        double at;
        InputEvent event;
    };
    struct Framed {
        long long frame;
        InputEvent event;
    };
    std::vector<Timed> queue;
    std::vector<Framed> replay;                       // in frame order
    std::vector<InputRecording::Decision> decisions;  // at frames of this clock, in frame order
    bool replaysDecisions = false;
    std::string replaySource;
    double now = 0;
    long long frame = 0;  // frames advanced so far
};

}  // namespace hh
