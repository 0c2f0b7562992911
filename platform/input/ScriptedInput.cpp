/*
 * Produces input events from a script or a recording in place of a device. Gestures are broken
 * into single events and kept in a queue sorted by time, while recordings go into a second queue
 * sorted by frame. Each call to Advance moves what is due from both into the caller's list and
 * then steps the clock and the frame count. Recorded decisions wait in a list of their own until
 * they are looked up by name and taken.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace hh {

namespace {

// The fields a kind of event does not use keep their defaults, here and in the two helpers below.
InputEvent Finger(InputEvent::Type type, int finger, const Vector2& position) {
    InputEvent event;
    event.type = type;
    event.finger = finger;
    event.position = position;
    return event;
}

InputEvent Mouse(InputEvent::Type type, int button, const Vector2& position) {
    InputEvent event;
    event.type = type;
    event.button = button;
    event.position = position;
    return event;
}

InputEvent KeyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

}  // namespace

void ScriptedInput::Queue(InputEvent event, float at) {
    // The delay counts from the script's clock at the time of the call; a negative one means now.
    QueueAt(now + std::max(0.0f, at), event);
}

void ScriptedInput::QueueAt(double time, const InputEvent& event) {
    // Finds the place behind events of the same time, so these keep the order they were queued in.
    // A tap held for 0 seconds relies on it to go down before it goes up.
    auto place = std::upper_bound(queue.begin(), queue.end(), time,
                                  [](double t, const Timed& timed) { return t < timed.at; });
    queue.insert(place, {time, event});
}

void ScriptedInput::Tap(const Vector2& position, float at, float hold, int finger) {
    FingerDown(finger, position, at);
    FingerUp(finger, position, at + hold);
}

void ScriptedInput::Drag(const Vector2& from, const Vector2& to, float duration, float at, int finger,
                         bool release) {
    FingerDown(finger, from, at);
    // The small amount taken off absorbs rounding: a duration of three steps that divides to
    // 3.00001 stays at three instead of rounding up to four. A duration of 0 still gives one move,
    // straight to the end.
    int steps = std::max(1, static_cast<int>(std::ceil(duration / dragStep - 1e-4f)));
    for (int i = 1; i <= steps; ++i) {
        // With four steps t is 0.25, 0.5, 0.75 and 1, so the last move lands on the end point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        FingerMove(finger, from + (to - from) * t, at + duration * t);
    }
    // Due at the same time as the last move but queued after it, so it also comes out after it.
    // Without `release` the finger stays down for later calls.
    if (release) FingerUp(finger, to, at + duration);
}

void ScriptedInput::FingerDown(int finger, const Vector2& position, float at) {
    Queue(Finger(InputEvent::Type::FingerDown, finger, position), at);
}

void ScriptedInput::FingerMove(int finger, const Vector2& position, float at) {
    Queue(Finger(InputEvent::Type::FingerMove, finger, position), at);
}

void ScriptedInput::FingerUp(int finger, const Vector2& position, float at) {
    Queue(Finger(InputEvent::Type::FingerUp, finger, position), at);
}

void ScriptedInput::Click(int button, const Vector2& position, float at, float hold) {
    Queue(Mouse(InputEvent::Type::MouseDown, button, position), at);
    Queue(Mouse(InputEvent::Type::MouseUp, button, position), at + hold);
}

void ScriptedInput::MouseMove(const Vector2& position, float at) {
    Queue(Mouse(InputEvent::Type::MouseMove, 0, position), at);
}

void ScriptedInput::Key(KeyCode key, float at, float hold) {
    KeyDown(key, at);
    KeyUp(key, at + hold);
}

void ScriptedInput::KeyDown(KeyCode key, float at) {
    Queue(KeyEvent(InputEvent::Type::KeyDown, key), at);
}

void ScriptedInput::KeyUp(KeyCode key, float at) {
    Queue(KeyEvent(InputEvent::Type::KeyUp, key), at);
}

void ScriptedInput::Play(const InputRecording& recording) {
    for (const auto& entry : recording.entries) {
        // Recorded frames count from the recording's start and are shifted to the present: frame 3
        // of a recording played at frame 100 comes due at 103. Entries join those already waiting
        // and do not replace them.
        Framed framed{frame + entry.frame, entry.event};
        auto place = std::upper_bound(replay.begin(), replay.end(), framed.frame,
                                      [](long long f, const Framed& other) { return f < other.frame; });
        replay.insert(place, framed);
    }
    // Taken by value, because the frame is shifted before the decision is stored.
    for (InputRecording::Decision decision : recording.decisions) {
        decision.frame += frame;
        auto place = std::upper_bound(
            decisions.begin(), decisions.end(), decision.frame,
            [](long long f, const InputRecording::Decision& other) { return f < other.frame; });
        decisions.insert(place, std::move(decision));
    }
    // These two describe the recording played last, even if an earlier one still has events
    // waiting.
    replaysDecisions = recording.version >= 2;
    replaySource = recording.source;
}

// The list is sorted by frame, so the first match is the earliest. It stays in the list until
// TakeDecision removes it.
std::optional<ScriptedInput::PendingDecision> ScriptedInput::NextDecision(std::string_view name) const {
    auto next = std::find_if(decisions.begin(), decisions.end(),
                             [name](const InputRecording::Decision& d) { return d.name == name; });
    if (next == decisions.end()) return std::nullopt;
    // The frame whose input was read last is the one before the clock's count.
    return PendingDecision{next->frame - (frame - 1), next->value};
}

// Searches as NextDecision does, so it removes the very decision that one returned. Without a
// match nothing happens.
void ScriptedInput::TakeDecision(std::string_view name) {
    auto next = std::find_if(decisions.begin(), decisions.end(),
                             [name](const InputRecording::Decision& d) { return d.name == name; });
    if (next != decisions.end()) decisions.erase(next);
}

void ScriptedInput::StopReplay(std::string_view why) {
    Debug::LogError("Replay {}: {}; the replay stops and the game goes on", replaySource, why);
    // Only what came from recordings is dropped; gestures queued by time still play.
    replay.clear();
    decisions.clear();
    replaysDecisions = false;
}

void ScriptedInput::Advance(float seconds, std::vector<InputEvent>& out) {
    // A small tolerance keeps events timed on frame boundaries in the frame that starts there.
    auto due = std::find_if(queue.begin(), queue.end(), [this](const Timed& t) { return t.at > now + 1e-6; });
    for (auto it = queue.begin(); it != due; ++it) out.push_back(it->event);
    queue.erase(queue.begin(), due);
    // Replayed events go by the frame count and not the clock, so they stay in their frames even
    // when frames last longer or shorter than they did in the recording.
    auto replayed =
        std::find_if(replay.begin(), replay.end(), [this](const Framed& f) { return f.frame > frame; });
    for (auto it = replay.begin(); it != replayed; ++it) out.push_back(it->event);
    replay.erase(replay.begin(), replayed);
    // The clock moves only after the events were collected, so an event queued without delay comes
    // out in the next call. Negative time counts as 0, but the frame is counted regardless.
    now += std::max(0.0f, seconds);
    ++frame;
}

}  // namespace hh
