/*
 * Turns JSON into an AnimatorController whose names are already resolved and whose ranges are
 * checked, so that Animator can use ids and indices without testing them again. FromJson reads the
 * parameters first, then the layers, since clips, conditions and speed multipliers refer to
 * parameters by name. The small readers at the top carry the path of the node they are in and
 * throw through Fail at the first mistake. Load and LoadAsset catch that and return null, the one
 * logging the message and the other handing it back; direct callers of FromJson have to catch it
 * themselves.
 */
#include "platform/anim/AnimatorController.h"

#include <fstream>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"

namespace hh {
namespace {

using nlohmann::json;

// Sane bounds of times and speeds: anything past them is a mistake in the file.
constexpr float minSeconds = 0.001f;
constexpr float maxSeconds = 3600;
constexpr float minSpeed = 0.001f;
constexpr float maxSpeed = 100;
constexpr float anyFloat = std::numeric_limits<float>::max();

// Gives messages such as "/layers/0/states/1/name: expected a string". Being noreturn, it lets the
// readers below end with a call to it instead of a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& expected) {
    throw std::runtime_error(where + ": expected " + expected);
}

// For required keys. Testing for an object first makes a misplaced number or string fail with its
// path. The reference points into the document, which has to outlive it.
const json& Member(const json& object, const std::string& where, const char* key) {
    if (!object.is_object() || !object.contains(key)) Fail(where + "/" + key, "a value");
    return object.at(key);
}

std::string String(const json& object, const std::string& where, const char* key) {
    const json& value = Member(object, where, key);
    if (!value.is_string()) Fail(where + "/" + key, "a string");
    return value.get<std::string>();
}

// A number from `min` to `max` (by default any a float holds: a larger one would become infinity).
float Number(const json& object, const std::string& where, const char* key, float fallback,
             float min = -anyFloat, float max = anyFloat) {
    // The fallback is for an absent key only; a null or a value of the wrong type is an error.
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    // Compares as double before narrowing, because 1e39 would already be infinity as a float.
    if (value.is_number() && value.get<double>() >= min && value.get<double>() <= max)
        return value.get<float>();
    Fail(where + "/" + key,
         max == anyFloat ? "a number a float holds" : fmt::format("a number from {} to {}", min, max));
}

bool Flag(const json& object, const std::string& where, const char* key, bool fallback) {
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_boolean()) Fail(where + "/" + key, "true or false");
    return value.get<bool>();
}

const json& Array(const json& object, const std::string& where, const char* key) {
    // Static, so that the returned reference stays valid. A missing key counts as an empty list,
    // and callers that need an entry check for that.
    static const json empty = json::array();
    if (!object.contains(key)) return empty;
    const json& value = object.at(key);
    if (!value.is_array()) Fail(where + "/" + key, "an array");
    return value;
}

template <class E>
E Enum(const std::string& text, const std::string& where,
       std::initializer_list<std::pair<const char*, E>> names) {
    // Collects the names passed over, so the list is complete exactly when nothing matched and the
    // error needs it.
    std::string choices;
    for (const auto& [name, value] : names) {
        if (text == name) return value;
        choices += choices.empty() ? name : std::string(", ") + name;
    }
    Fail(where, "one of " + choices);
}

AnimatorParameterInfo ReadParameter(const json& node, const std::string& where) {
    AnimatorParameterInfo info;
    info.name = String(node, where, "name");
    info.nameHash = Animator::StringToHash(info.name);
    info.type = Enum<AnimatorParameterType>(String(node, where, "type"), where + "/type",
                                            {{"float", AnimatorParameterType::Float},
                                             {"int", AnimatorParameterType::Int},
                                             {"bool", AnimatorParameterType::Bool},
                                             {"trigger", AnimatorParameterType::Trigger}});
    // Has to be a number for every type: a bool that starts out true is written as 1, and `true`
    // is refused.
    info.defaultValue = Number(node, where, "default", 0);
    return info;
}

// Searches the parameters read so far, so they all have to be in the controller before any layer
// is read.
int ParameterHash(const AnimatorController& controller, const std::string& name, const std::string& where) {
    int hash = Animator::StringToHash(name);
    for (const auto& parameter : controller.parameters) {
        if (parameter.nameHash == hash) return hash;
    }
    Fail(where, "a declared parameter, not \"" + name + "\"");
}

AnimationClip ReadClip(const AnimatorController& controller, const json& node, const std::string& where) {
    AnimationClip clip;
    std::string clipName = String(node, where, "clip");
    auto kind = AnimationClip::KindFromName(clipName);
    if (!kind) Fail(where + "/clip", "one of idle, move, carry, joystickDeform");
    clip.kind = *kind;
    clip.length =
        Number(node, where, "length", AnimationClip::DefaultLength(clip.kind), minSeconds, maxSeconds);
    // The joystick clip plays once and holds its end pose unless the file says otherwise; the
    // other kinds repeat.
    clip.loop = Flag(node, where, "loop", clip.kind != ClipKind::JoystickDeform);
    if (clip.kind == ClipKind::Move) {
        // A move clip that names no parameter relies on one called "Speed", and loading fails when
        // that is not declared.
        std::string blend = node.contains("blendParameter") ? String(node, where, "blendParameter") : "Speed";
        clip.blendParameter = ParameterHash(controller, blend, where + "/blendParameter");
        clip.fullSpeed = Number(node, where, "fullSpeed", 1, minSpeed, maxSpeed);
    }
    return clip;
}

AnimatorTransition ReadTransition(const AnimatorController& controller, const AnimatorLayer& layer,
                                  const json& node, const std::string& where) {
    AnimatorTransition transition;
    std::string to = String(node, where, "to");
    // Stores the index in the layer's state list, so the order of states has to stay as it is once
    // transitions are read.
    transition.destination = layer.FindState(Animator::StringToHash(to));
    if (transition.destination < 0) Fail(where + "/to", "a state of the layer, not \"" + to + "\"");
    // A fraction of the source state's clip length, despite the bound's name: the default 0.1 from
    // a 0.7 second run fades for 0.07 seconds.
    transition.duration = Number(node, where, "duration", 0.1f, 0, maxSeconds);
    // Presence of the key alone turns waiting on; the 1 on the next line is just a filler when it
    // is absent.
    transition.hasExitTime = node.contains("exitTime");
    transition.exitTime = Number(node, where, "exitTime", 1, 0, maxSeconds);
    const json& conditions = Array(node, where, "conditions");
    for (size_t i = 0; i < conditions.size(); ++i) {
        std::string at = where + "/conditions/" + std::to_string(i);
        AnimatorCondition condition;
        condition.parameter =
            ParameterHash(controller, String(conditions[i], at, "parameter"), at + "/parameter");
        condition.mode = Enum<ConditionMode>(String(conditions[i], at, "mode"), at + "/mode",
                                             {{"if", ConditionMode::If},
                                              {"ifNot", ConditionMode::IfNot},
                                              {"greater", ConditionMode::Greater},
                                              {"less", ConditionMode::Less},
                                              {"equals", ConditionMode::Equals},
                                              {"notEqual", ConditionMode::NotEqual}});
        // Read for every mode, though `if` and `ifNot` do not look at it.
        condition.threshold = Number(conditions[i], at, "threshold", 0);
        transition.conditions.push_back(condition);
    }
    return transition;
}

// An empty result means no restriction, as SetController then opens all targets. Naming a bone
// twice changes nothing.
std::vector<int> ReadMask(const json& node, const std::string& where) {
    std::vector<int> mask;
    const json& names = Array(node, where, "mask");
    for (size_t i = 0; i < names.size(); ++i) {
        std::string at = where + "/mask/" + std::to_string(i);
        if (!names[i].is_string()) Fail(at, "a bone name");
        std::string name = names[i].get<std::string>();
        if (name == "Self") {
            mask.push_back(SelfTarget);
            continue;
        }
        auto bone = HumanBoneFromName(name);
        if (!bone) Fail(at, "a bone name or Self, not \"" + name + "\"");
        mask.push_back(static_cast<int>(*bone));
    }
    return mask;
}

AnimatorLayer ReadLayer(const AnimatorController& controller, const json& node, const std::string& where) {
    AnimatorLayer layer;
    layer.name = String(node, where, "name");
    // The controller holds just the layers read before this one, so the first defaults to full
    // weight and later ones to 0, hidden until SetLayerWeight raises them.
    layer.defaultWeight = Number(node, where, "weight", controller.layers.empty() ? 1.0f : 0.0f, 0, 1);
    layer.mask = ReadMask(node, where);
    const json& states = Array(node, where, "states");
    if (states.empty()) Fail(where + "/states", "at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = where + "/states/" + std::to_string(i);
        AnimatorState state;
        state.name = String(states[i], at, "name");
        state.nameHash = Animator::StringToHash(state.name);
        // Compares hashes, so two different names that share a hash are refused as well; lookups
        // could not tell them apart.
        if (layer.FindState(state.nameHash) >= 0) Fail(at + "/name", "a name unique in the layer");
        state.clip = ReadClip(controller, states[i], at);
        // Negative speeds play a state backward, and events do not fire then.
        state.speed = Number(states[i], at, "speed", 1, -maxSpeed, maxSpeed);
        const json& events = Array(states[i], at, "events");
        for (size_t k = 0; k < events.size(); ++k) {
            std::string eventAt = at + "/events/" + std::to_string(k);
            // A fraction of the cycle, not seconds: 0.5 in a 0.7 second run comes at 0.35 seconds
            // at normal pace.
            AnimationEvent event{Number(events[k], eventAt, "time", 0, 0, 1),
                                 String(events[k], eventAt, "method")};
            state.events.push_back(std::move(event));
        }
        if (states[i].contains("speedParameter"))
            state.speedParameter =
                ParameterHash(controller, String(states[i], at, "speedParameter"), at + "/speedParameter");
        layer.states.push_back(std::move(state));
    }
    // Transitions name states that may come later in the file, so they are read in a second pass.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = where + "/states/" + std::to_string(i);
        const json& transitions = Array(states[i], at, "transitions");
        // Reads from the JSON at the same index as the state, which works because the first pass
        // added one state per entry.
        for (size_t k = 0; k < transitions.size(); ++k)
            layer.states[i].transitions.push_back(
                ReadTransition(controller, layer, transitions[k], at + "/transitions/" + std::to_string(k)));
    }
    const json& any = Array(node, where, "anyState");
    for (size_t k = 0; k < any.size(); ++k)
        layer.anyStateTransitions.push_back(
            ReadTransition(controller, layer, any[k], where + "/anyState/" + std::to_string(k)));
    // Without the key the layer keeps the defaultState it was created with.
    if (node.contains("defaultState")) {
        std::string name = String(node, where, "defaultState");
        layer.defaultState = layer.FindState(Animator::StringToHash(name));
        if (layer.defaultState < 0)
            Fail(where + "/defaultState", "a state of the layer, not \"" + name + "\"");
    }
    return layer;
}

}  // namespace

// Gives the first match, or -1, which the loader and Animator both test to see whether a state
// exists.
int AnimatorLayer::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& root) {
    auto controller = std::make_shared<AnimatorController>();
    if (!root.is_object()) Fail("", "an object");
    const json& parameters = Array(root, "", "parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        auto info = ReadParameter(parameters[i], "/parameters/" + std::to_string(i));
        // Parameters are looked up by id alone, so a repeated hash would make the second one
        // unreachable.
        for (const auto& other : controller->parameters) {
            if (other.nameHash == info.nameHash)
                Fail("/parameters/" + std::to_string(i) + "/name", "a unique name");
        }
        controller->parameters.push_back(std::move(info));
    }
    const json& layers = Array(root, "", "layers");
    // SetController writes to the first layer without checking that there is one.
    if (layers.empty()) Fail("/layers", "at least one layer");
    // Layers are added one at a time because ReadLayer takes its default weight from whether any
    // came before.
    for (size_t i = 0; i < layers.size(); ++i)
        controller->layers.push_back(ReadLayer(*controller, layers[i], "/layers/" + std::to_string(i)));
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                                   std::string contentPath) {
    std::ifstream in(file);
    if (!in) {
        Debug::LogError("{}: cannot read the animator controller", contentPath);
        return nullptr;
    }
    try {
        auto controller = FromJson(json::parse(in));
        // Moved only after parsing has succeeded, since the catch block still needs contentPath
        // for its message.
        controller->path = std::move(contentPath);
        return controller;
    } catch (const std::exception& error) {
        Debug::LogError("{}: {}", contentPath, error.what());
        return nullptr;
    }
}

// The name comes without folder or extension: "hero" loads "animators/hero.json".
std::shared_ptr<const AnimatorController> AnimatorController::LoadNamed(const std::string& name) {
    return AssetStore::Global().Load<AnimatorController>("animators/" + name + ".json");
}

// The loader given to AssetStore. Unreadable text, malformed JSON and a rejected controller all
// end as null with the reason in `why`; nothing is logged here.
std::shared_ptr<Asset> AnimatorController::LoadAsset(const std::string& contentPath, std::string& why) {
    std::string text;
    if (!Content::ReadText(contentPath, text, why)) return nullptr;
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    try {
        return FromJson(*document);
    } catch (const std::exception& error) {
        why = error.what();
        return nullptr;
    }
}

}  // namespace hh
