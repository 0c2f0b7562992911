/*
 * Turns one JSON binding into a target component, a method name and an optional argument, and
 * later calls that method. Read checks the shape first, then hands the reader a callback that
 * picks the component once the referenced object is known. Invoke looks the method up again by
 * name and argument on every call, so nothing about the method itself is kept in the binding. Copy
 * moves a binding into a clone, with its target redirected through the cloner.
 */
#include "platform/content/EventBinding.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// The component that registers `method` taking `argument`: `named` itself, or the first one of
// the object.
Component* MethodOwner(GameObject& object, Component* named, const std::string& method,
                       const MethodArgument& argument) {
    TypeRegistry& registry = TypeRegistry::Global();
    // A named component is the only candidate: when it has no matching method the result is null,
    // even if a sibling component has one.
    if (named) return registry.FindMethod(*named, method, argument) ? named : nullptr;
    for (const auto& component : object.Components()) {
        // The list can still hold destroyed components, so a dead one is passed over and the first
        // living match in list order wins.
        if (component->IsAlive() && registry.FindMethod(*component, method, argument)) return component.get();
    }
    return nullptr;
}

// A string, a whole number that fits an int, a float or a bool.
std::optional<MethodArgument> ReadArgument(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    // The round trip through int catches values that are too large: 3000000000 becomes
    // -1294967296, the comparison fails and, being no float either, the value is refused rather
    // than rounded.
    if (value.is_number_integer() && value.get<int64_t>() == static_cast<int64_t>(value.get<int>()))
        return value.get<int>();
    if (value.is_number_float() && detail::IsFloat(value)) return value.get<float>();
    return std::nullopt;
}

}  // namespace

void EventBinding::Invoke() const {
    Component* target = component.Get();
    if (!target) {
        Debug::LogError("Event binding to method '{}': the target is missing or destroyed", method);
        return;
    }
    // The argument takes part in the lookup, so a method of the right name that cannot take this
    // argument counts as not found.
    const MethodInfo* info = TypeRegistry::Global().FindMethod(*target, method, argument);
    if (!info) {
        Debug::LogError("Event binding: {} on '{}' has no method '{}' taking {}", target->TypeName(),
                        target->gameObject().name, method, DescribeArgument(argument));
        return;
    }
    // The lambda holds its own copy of the argument, so the running method does not read it from
    // the binding.
    Engine::Guard(target, method, [info, target, value = argument] { info->call(*target, value); });
}

void BindableEvent::Invoke() const {
    // This walks the live vector, so a bound method must not add or remove bindings of this event
    // while it is raised.
    for (const EventBinding& binding : bindings) binding.Invoke();
    listeners.Invoke();
}

void FieldCodec<EventBinding>::Read(EventBinding& out, const Json& value, FieldReader& reader,
                                    const std::string& path) {
    bool withArgument = value.is_object() && value.contains("argument");
    // The exact key count refuses unknown keys: with "object", "method" and "arg" the size is 3,
    // but without "argument" only 2 is accepted.
    bool shaped = value.is_object() && value.size() == (withArgument ? 3u : 2u) && value.contains("object") &&
                  value.contains("method");
    if (!shaped || !value["method"].is_string() || !value["object"].is_string() ||
        !IsReferenceText(value["object"].get_ref<const std::string&>())) {
        reader.Error(path, fmt::format("expected {}, got {}", Expected(), DescribeJson(value)));
        return;
    }
    // An argument of the wrong kind ends the read before any reference is requested, so the
    // binding stays without a target.
    if (withArgument) {
        std::optional<MethodArgument> argument = ReadArgument(value["argument"]);
        if (!argument) {
            reader.Error(path + ".argument", "expected a string, a number or true or false, got " +
                                                 DescribeJson(value["argument"]));
            return;
        }
        out.argument = *argument;
    }
    // Method and argument must be stored before the reference is requested, because the callback
    // reads both from `out` to choose the component. The callback holds `out` by reference, so the
    // binding has to stay at its address until the reference is resolved.
    out.method = value["method"].get<std::string>();
    reader.Reference(path + ".object", value["object"].get<std::string>(),
                     [&out](GameObject& object, Component* named) -> std::string {
                         out.object = &object;
                         out.component = MethodOwner(object, named, out.method, out.argument);
                         if (!out.component) {
                             if (std::holds_alternative<std::monostate>(out.argument))
                                 return fmt::format("a component with a bindable method '{}'", out.method);
                             return fmt::format("a component with a bindable method '{}' that takes {}",
                                                out.method, DescribeArgument(out.argument));
                         }
                         // Stored as the method takes it: a float for an int, a number for a name.
                         out.argument = *TypeRegistry::Global()
                                             .FindMethod(*out.component, out.method, out.argument)
                                             ->accept(out.argument);
                         // An empty string reports success; the returns above describe what the
                         // reference should have led to.
                         return {};
                     });
}

void FieldCodec<EventBinding>::Copy(EventBinding& to, const EventBinding& from, const FieldCloner& cloner) {
    // Object and component are mapped separately. A target inside the cloned hierarchy becomes its
    // counterpart, one outside stays as it is, and a null target stays null through the cast.
    to.object = dynamic_cast<GameObject*>(cloner.Counterpart(from.object.Get()));
    to.component = dynamic_cast<Component*>(cloner.Counterpart(from.component.Get()));
    to.method = from.method;
    to.argument = from.argument;
}

}  // namespace hh
