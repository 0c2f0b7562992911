/*
 * Plays an AnimatorController on a rig. Evaluate drives each frame: layer by layer it checks
 * transitions, advances time, fires events and samples the clips, then writes the combined pose to
 * the bones as offsets from the rest pose taken by Rebind. A layer plays one state, or two while a
 * cross-fade runs from `current` to `next`; CrossFade, Play and the transitions all work by
 * changing that pair. The playing layers match the controller's declared layers index for index,
 * which is why a controller is replaced through SetController. Parameters are shared by all
 * layers, so a trigger used by one is gone for the layers after it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Works bit by bit from the low end, as the reflected form of CRC-32 requires;
        // StringToHash shifts the same way and the two have to agree.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto CrcTable = MakeCrcTable();

// A cross-fade blends two whole poses: a channel only one side animates fades to or from rest.
void CompletePoses(Pose& a, Pose& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].set || b[i].set) a[i].set = b[i].set = true;
    }
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return nameHash == Animator::StringToHash(name);
}

// The result is reinterpreted as signed, so ids can be negative: "123456789" gives 0xCBF43926,
// which is -873187034 as an int. Controller files are hashed with this same function, so names and
// ids match across both.
int Animator::StringToHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : name) crc = CrcTable[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed);
}

void Animator::OnEnable() {
    // Only builds the layers when there are none, so disabling and enabling again resumes the
    // states and parameters where they were.
    if (runtimeAnimatorController && layers.empty()) SetController(runtimeAnimatorController);
    if (auto* system = Engine::Get().GetSystem<AnimSystem>()) system->Add(*this);
}

void Animator::OnDisable() {
    if (auto* system = Engine::Get().GetSystem<AnimSystem>()) system->Remove(*this);
}

// Taking the pointer by value lets callers pass the animator's own field. The bound bones and
// their rest pose are kept, since they depend on the rig and not on the controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    layers.clear();
    parameters.Reset(runtimeAnimatorController ? runtimeAnimatorController->parameters
                                               : std::vector<AnimatorParameterInfo>{});
    if (!runtimeAnimatorController) return;
    for (const auto& layer : runtimeAnimatorController->layers) {
        LayerPlay play;
        play.current.state = layer.defaultState;
        play.weight = layer.defaultWeight;
        // No mask means the layer may write every target; otherwise just the listed ones, as the
        // array starts out false.
        if (layer.mask.empty()) play.mask.fill(true);
        for (int target : layer.mask) play.mask[target] = true;
        layers.push_back(play);
    }
    // Overrides whatever weight the file gives the base layer. Its pose is sampled without a
    // weight, but FireEvents does look at it, so a 0 here would silence the base layer's events.
    // Indexing is possible because FromJson rejects a controller with no layers.
    layers[0].weight = 1;
}

bool Animator::Ready(std::string_view operation) const {
    if (!layers.empty()) return true;
    // Id 0 in warnedIds stands for the missing controller, so that warning appears once per
    // animator whichever operation hits it first.
    if (std::find(warnedIds.begin(), warnedIds.end(), 0) == warnedIds.end()) {
        warnedIds.push_back(0);
        Debug::LogWarning("Animator on '{}': {} without a controller", gameObject().name, operation);
    }
    return false;
}

int Animator::ParameterIndex(int id, std::string_view operation) const {
    if (!Ready(operation)) return -1;
    int index = parameters.Find(id);
    // Id 0 returns quietly when not found, because in warnedIds it already marks the missing
    // controller.
    if (index >= 0 || id == 0) return index;
    if (std::find(warnedIds.begin(), warnedIds.end(), id) == warnedIds.end()) {
        warnedIds.push_back(id);
        Debug::LogWarning("Animator on '{}': {}: no parameter with id {} in {}", gameObject().name, operation,
                          id, runtimeAnimatorController->path);
    }
    return -1;
}

// Converts by the declared type and not by the setter called: SetFloat with 2.5 on an int
// parameter stores 3, and on a bool it stores 1. Values are kept as floats, which is what lets
// conditions and clips read any type alike.
void Animator::SetValue(int id, float value, std::string_view operation) {
    int index = ParameterIndex(id, operation);
    if (index < 0) return;
    switch (parameters.Info(index).type) {
        case AnimatorParameterType::Float:
            parameters.ValueAt(index) = value;
            return;
        case AnimatorParameterType::Int:
            parameters.ValueAt(index) = std::round(value);
            return;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            parameters.ValueAt(index) = value != 0 ? 1.0f : 0.0f;
            return;
    }
}

void Animator::SetFloat(int id, float value) {
    SetValue(id, value, "SetFloat");
}
void Animator::SetInteger(int id, int value) {
    SetValue(id, static_cast<float>(value), "SetInteger");
}
void Animator::SetBool(int id, bool value) {
    SetValue(id, value ? 1.0f : 0.0f, "SetBool");
}
void Animator::SetTrigger(int id) {
    SetValue(id, 1, "SetTrigger");
}
void Animator::ResetTrigger(int id) {
    SetValue(id, 0, "ResetTrigger");
}

float Animator::GetFloat(int id) const {
    return parameters.Value(id);
}
int Animator::GetInteger(int id) const {
    return static_cast<int>(std::lround(parameters.Value(id)));
}
bool Animator::GetBool(int id) const {
    return parameters.Value(id) != 0;
}
bool Animator::HasParameter(int id) const {
    return parameters.Find(id) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!runtimeAnimatorController) return -1;
    const auto& declared = runtimeAnimatorController->layers;
    for (size_t i = 0; i < declared.size() && i < layers.size(); ++i) {
        if (declared[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready("SetLayerWeight")) return;
    if (layer < 0 || layer >= LayerCount()) {
        Debug::LogWarning("Animator on '{}': SetLayerWeight: no layer {}", gameObject().name, layer);
        return;
    }
    // A weight for layer 0 is ignored without a warning; other weights are clamped to 0 to 1.
    if (layer > 0) layers[layer].weight = math::Clamp01(weight);
}

// A given layer has to contain the state itself; the other layers are searched only for a negative
// index, from the base upward. Failure gives -1, with a warning on each call once a controller is
// playing.
int Animator::ResolveLayer(int stateHash, int layer, std::string_view operation) const {
    if (!Ready(operation)) return -1;
    const auto& declared = runtimeAnimatorController->layers;
    if (layer >= 0 && layer < LayerCount() && declared[layer].FindState(stateHash) >= 0) return layer;
    if (layer < 0) {
        for (int i = 0; i < LayerCount(); ++i) {
            if (declared[i].FindState(stateHash) >= 0) return i;
        }
    }
    Debug::LogWarning("Animator on '{}': {}: no state with id {} in layer {} of {}", gameObject().name,
                      operation, stateHash, layer, runtimeAnimatorController->path);
    return -1;
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    layer = ResolveLayer(stateHash, layer, "CrossFade");
    if (layer < 0) return;
    LayerPlay& play = layers[layer];
    int state = runtimeAnimatorController->layers[layer].FindState(stateHash);
    // Makes it possible to call CrossFade every frame without restarting the fade. During a fade
    // from A to B, asking for B does nothing, while asking for A starts a new fade.
    if (play.next.state == state || (play.next.state < 0 && play.current.state == state)) return;
    if (normalizedDuration <= 0) {
        Play(stateHash, layer, normalizedTimeOffset);
        return;
    }
    StartFade(layer, state, normalizedDuration, normalizedTimeOffset);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    layer = ResolveLayer(stateHash, layer, "Play");
    if (layer < 0) return;
    LayerPlay& play = layers[layer];
    int state = runtimeAnimatorController->layers[layer].FindState(stateHash);
    // Infinity means that no time was given. The playing state then keeps its time, any other
    // state starts at 0, and a running fade is cut off in both cases.
    bool keepTime = std::isinf(normalizedTime) && state == play.current.state;
    play.current = {state, keepTime ? play.current.time : (std::isinf(normalizedTime) ? 0 : normalizedTime)};
    play.next = {};
    play.fadeElapsed = play.fadeDuration = 0;
}

void Animator::StartFade(int layer, int state, float normalizedDuration, float timeOffset) {
    LayerPlay& play = layers[layer];
    // A fade interrupted past its middle continues from the state it was fading to.
    if (play.next.state >= 0 && play.fadeElapsed * 2 >= play.fadeDuration) play.current = play.next;
    play.next = {state, timeOffset};
    play.fadeElapsed = 0;
    // Turns a fraction of the source clip into seconds: 0.1 of a 3 second idle is 0.3. It has to
    // follow the possible change of `current` above, whose length counts.
    play.fadeDuration = normalizedDuration * StateOf(layer, play.current).clip.length;
}

const AnimatorState& Animator::StateOf(int layer, const StatePlay& play) const {
    return runtimeAnimatorController->layers[layer].states[play.state];
}

// Gives cycles per second. A move clip of 0.7 seconds at full speed, with speed and multiplier 1,
// runs at 1 / 0.7, about 1.43. The loader keeps length at 0.001 or more, so the division holds.
float Animator::StateRate(int layer, const StatePlay& play) const {
    const AnimatorState& state = StateOf(layer, play);
    float multiplier = state.speedParameter ? parameters.Value(state.speedParameter) : 1.0f;
    return state.speed * multiplier * state.clip.Rate(parameters) / state.clip.length;
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlay& play) const {
    if (layer < 0 || layer >= LayerCount() || play.state < 0) return {};
    const AnimatorState& state = StateOf(layer, play);
    float multiplier = state.speedParameter ? parameters.Value(state.speedParameter) : 1.0f;
    // The reported speed leaves out the clip's own Rate, so for a move clip it can differ from the
    // pace at which normalizedTime really grows.
    return {state.nameHash, play.time, state.clip.length, state.speed * multiplier};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? InfoOf(layer, layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? InfoOf(layer, layers[layer].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[layer].next.state >= 0;
}

float Animator::GetTransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const LayerPlay& play = layers[layer];
    return play.fadeDuration > 0 ? math::Clamp01(play.fadeElapsed / play.fadeDuration) : 1.0f;
}

// Has a side effect: when it returns true the triggers among the conditions have been reset. Call
// it last, once nothing else can stop the transition. A transition without conditions holds at
// once.
bool Animator::ConditionsHold(const AnimatorTransition& transition) {
    for (const auto& condition : transition.conditions) {
        float value = parameters.Value(condition.parameter);
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = value != 0;
                break;
            case ConditionMode::IfNot:
                holds = value == 0;
                break;
            case ConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = value == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    // A transition that fires uses up the triggers it waited for.
    for (const auto& condition : transition.conditions) {
        int index = parameters.Find(condition.parameter);
        if (parameters.Info(index).type == AnimatorParameterType::Trigger) parameters.ValueAt(index) = 0;
    }
    return true;
}

// Starts at most one transition per call, and none while a fade is running. Triggers set during a
// fade stay set and can act once it ends.
void Animator::CheckTransitions(int layer) {
    LayerPlay& play = layers[layer];
    if (play.next.state >= 0) return;
    const AnimatorLayer& declared = runtimeAnimatorController->layers[layer];
    auto fire = [&](const AnimatorTransition& transition) {
        // Time counts whole cycles, so an exit time of 1 holds from the end of the first cycle on,
        // and 2.5 waits for two and a half. Testing it before the conditions keeps a trigger from
        // being spent too early.
        if (transition.hasExitTime && play.current.time < transition.exitTime) return false;
        if (!ConditionsHold(transition)) return false;
        if (transition.duration <= 0) {
            play.current = {transition.destination, 0};
        } else {
            StartFade(layer, transition.destination, transition.duration, 0);
        }
        return true;
    };
    for (const auto& transition : declared.anyStateTransitions) {
        // Any-state transitions go first and skip the state already playing; without that check a
        // lasting condition would restart it again and again.
        if (transition.destination != play.current.state && fire(transition)) return;
    }
    for (const auto& transition : declared.states[play.current.state].transitions) {
        if (fire(transition)) return;
    }
}

void Animator::Advance(int layer, float deltaTime) {
    LayerPlay& play = layers[layer];
    float from = play.current.time;
    // Time is left to grow past 1, as events and exit times need the cycle count; Sample does the
    // wrapping.
    play.current.time += deltaTime * StateRate(layer, play.current);
    FireEvents(layer, play.current, from);
    if (play.next.state < 0) return;
    from = play.next.time;
    play.next.time += deltaTime * StateRate(layer, play.next);
    FireEvents(layer, play.next, from);
    play.fadeElapsed += deltaTime;
    if (play.fadeElapsed < play.fadeDuration) return;
    // The new state keeps the time it gathered during the fade, so its motion goes on without a
    // jump.
    play.current = play.next;
    play.next = {};
    play.fadeElapsed = play.fadeDuration = 0;
}

void Animator::FireEvents(int layer, const StatePlay& play, float from) {
    const AnimatorState& state = StateOf(layer, play);
    // Time that stands still or runs backward fires nothing, and neither does a layer with no
    // weight.
    if (state.events.empty() || play.time <= from || layers[layer].weight <= 0) return;
    // Footfalls of a run cycle belong to running, not to the idle it blends from.
    if (state.clip.MotionWeight(parameters) < 0.5f) return;
    for (const auto& event : state.events) {
        // Passed when a cycle's event time lies in [from, to): once a frame however far playback ran.
        bool passed = state.clip.loop ? std::ceil(from - event.time) < play.time - event.time
                                      : from <= event.time && event.time < play.time;
        if (passed) SendEvent(event.method);
    }
}

// Every living component that has the method gets the call, not just the first. When none does,
// the warning is given once per method name.
void Animator::SendEvent(const std::string& method) {
    bool received = false;
    // By index: a receiver may add components while it runs.
    const auto& components = gameObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        const MethodInfo* info = TypeRegistry::Global().FindMethod(*component, method);
        if (!info || !component->IsAlive()) continue;
        received = true;
        Engine::Guard(component, method, [&] { info->call(*component, {}); });
    }
    if (received || std::find(warnedEvents.begin(), warnedEvents.end(), method) != warnedEvents.end()) return;
    warnedEvents.push_back(method);
    Debug::LogWarning("Animator on '{}': animation event '{}' has no receiver", gameObject().name, method);
}

void Animator::SampleLayer(int layer, Pose& out) const {
    const LayerPlay& play = layers[layer];
    StateOf(layer, play.current).clip.Sample(play.current.time, parameters, out);
    if (play.next.state < 0) return;
    Pose next;
    StateOf(layer, play.next).clip.Sample(play.next.time, parameters, next);
    CompletePoses(out, next);
    BlendPose(out, next, GetTransitionProgress(layer));
}

void Animator::Evaluate(float deltaTime) {
    // Covers a controller assigned straight to the public field after the component was enabled.
    if (runtimeAnimatorController && layers.empty()) SetController(runtimeAnimatorController);
    if (layers.empty()) return;
    if (!bound) Rebind();
    Pose pose;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        // Transitions come before Advance, so a state entered now already moves in this frame.
        // Layers at weight 0 go through both steps too, which keeps their states current for when
        // they are faded in.
        CheckTransitions(layer);
        Advance(layer, deltaTime * speed);
        if (layer == 0) {
            SampleLayer(0, pose);
        } else if (layers[layer].weight > 0) {
            Pose overlay;
            SampleLayer(layer, overlay);
            // Overlays go on in layer order, so a later layer covers earlier ones where its mask
            // allows and its clip sets a channel.
            BlendPose(pose, overlay, layers[layer].weight, &layers[layer].mask);
        }
    }
    WritePose(pose);
}

// Evaluate calls this once, before the first pose is written. Calling it later takes the animated
// pose as rest, and clips would then add their motion on top of that.
void Animator::Rebind() {
    bound = true;
    for (int i = 0; i < PoseTargetCount; ++i) {
        Transform* target =
            i == SelfTarget ? &transform() : FindHumanBone(transform(), static_cast<HumanBone>(i));
        targets[i] =
            target ? Target{target, target->LocalPosition(), target->LocalRotation(), target->LocalScale()}
                   : Target{};
    }
}

void Animator::WritePose(const Pose& pose) {
    for (int i = 0; i < HumanBoneCount; ++i) {
        Transform* bone = targets[i].transform.Get();
        // Bones the rig lacks are skipped. Bones no clip touched still get written: their channels
        // hold zero offset and no rotation, which puts them back at rest instead of leaving the
        // last frame's pose.
        if (!bone) continue;
        bone->SetLocalPositionAndRotation(targets[i].restPosition + pose[i].offset,
                                          targets[i].restRotation * pose[i].rotation);
    }
    // The animated object's own pose belongs to whoever moves it; clips only stretch it.
    if (Transform* self = targets[SelfTarget].transform.Get(); self && pose[SelfTarget].set)
        self->SetLocalScale(targets[SelfTarget].restScale * pose[SelfTarget].scale);
}

}  // namespace hh
