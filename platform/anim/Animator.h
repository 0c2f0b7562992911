#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class Transform;

struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // whole cycles played plus the fraction of the current one
    float length = 0;          // seconds of one cycle
    float speed = 0;           // the state's speed times its multiplier parameter

    bool IsName(std::string_view name) const;
};

// An animation controller playing on a rig: it advances its layers' states once a frame (after
// Update, before LateUpdate) and writes the local pose of the rig's bones, found by name under its
// own transform, and of its own transform when a clip animates it.
class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1;

    static void Describe(TypeBuilder<Animator>& type);

    // The id of a parameter or state name (CRC-32 of the UTF-8 text).
    static int StringToHash(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;

    // Replaces the controller: parameters, layer weights and states start over.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool HasParameter(int id) const;

    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    // The base layer always plays at weight 1.
    void SetLayerWeight(int layer, float weight);

    // Blends from the current state into `state` over `normalizedDuration` of the current state's
    // length. Layer -1 is the first layer that has the state. A state already playing or being
    // faded to is left alone.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0) {
        CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    // Jumps to `state` at `normalizedTime`; without a time a new state starts at 0 and the playing
    // one goes on where it is.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity()) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to (nameHash 0 outside a cross-fade).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // How far the cross-fade has come, 0..1 (0 outside a cross-fade).
    float GetTransitionProgress(int layer) const;

    // Advances every layer by `deltaTime` seconds (times `speed`) and writes the pose.
    void Evaluate(float deltaTime);
    // Finds the rig's bones again and takes their current local pose as the rest pose.
    void Rebind();

private:
    struct StatePlay {
        int state = -1;
        float time = 0;  // normalised
    };
    struct LayerPlay {
        StatePlay current;
        StatePlay next;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
        std::array<bool, PoseTargetCount> mask{};
    };
    struct Target {
        Ref<Transform> transform;
        Vector3 restPosition{0};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 restScale{1};
    };

    bool Ready(std::string_view operation) const;
    int ParameterIndex(int id, std::string_view operation) const;
    void SetValue(int id, float value, std::string_view operation);
    int ResolveLayer(int stateHash, int layer, std::string_view operation) const;
    const AnimatorState& StateOf(int layer, const StatePlay& play) const;
    float StateRate(int layer, const StatePlay& play) const;
    AnimatorStateInfo InfoOf(int layer, const StatePlay& play) const;
    void StartFade(int layer, int state, float normalizedDuration, float timeOffset);
    void CheckTransitions(int layer);
    bool ConditionsHold(const AnimatorTransition& transition);
    void Advance(int layer, float deltaTime);
    void FireEvents(int layer, const StatePlay& play, float from);
    void SendEvent(const std::string& method);
    void SampleLayer(int layer, Pose& out) const;
    void WritePose(const Pose& pose);

    AnimatorParameters parameters;
    std::vector<LayerPlay> layers;
    std::array<Target, PoseTargetCount> targets;
    bool bound = false;
    mutable std::vector<int> warnedIds;
    std::vector<std::string> warnedEvents;
};

}  // namespace hh
