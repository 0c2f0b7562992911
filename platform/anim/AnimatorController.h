#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorParameters.h"
#include "platform/core/Asset.h"

namespace hh {

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // hashed name
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

// A move to another state of the same layer once every condition holds (and, with an exit time,
// once the source state has played that far).
struct AnimatorTransition {
    int destination = -1;   // state index in the layer
    float duration = 0.1f;  // normalised to the source state's length
    bool hasExitTime = false;
    float exitTime = 1;
    std::vector<AnimatorCondition> conditions;
};

// A call made when playback passes a point of the state's cycle: the method of that name is called on
// every component of the animated object that registers it (footsteps, for example).
struct AnimationEvent {
    float time = 0;  // normalised, 0..1 of a cycle
    std::string method;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    AnimationClip clip;
    float speed = 1;
    int speedParameter = 0;  // hashed float parameter multiplying the speed; 0 for none
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationEvent> events;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    // Targets the layer may write (every one when empty).
    std::vector<int> mask;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    // Index of the state with this hashed name, or -1.
    int FindState(int nameHash) const;
};

// An animation controller (content/animators/*.json): parameters, then layers of states that play
// procedural clips. Layer 0 is the base; later layers override it by their weight.
struct AnimatorController : Asset {
    std::vector<AnimatorParameterInfo> parameters;
    std::vector<AnimatorLayer> layers;

    // Reads a controller file; on any error logs one line naming the file, the JSON path and what
    // was expected, and returns null.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file,
                                                          std::string contentPath);
    // The shared controller in content/animators by name ("Player" reads animators/Player.json)
    // from the asset store.
    static std::shared_ptr<const AnimatorController> LoadNamed(const std::string& name);
    // The asset store's loader: a controller file by content path; null with the JSON path and
    // what was expected in `why`.
    static std::shared_ptr<Asset> LoadAsset(const std::string& contentPath, std::string& why);
    // Builds a controller from parsed JSON; throws std::runtime_error "<json path>: <expected>".
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json);
};

}  // namespace hh
