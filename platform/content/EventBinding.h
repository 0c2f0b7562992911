#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

// One call from content to a registered method of a component, with no argument or one:
// {"object": "#id" or "#id/Type", "method": "Play", "argument": "Pickup"}. With "#id" the first
// component of the object that registers the method, taking that argument, is called.
struct EventBinding {
    Ref<GameObject> object;
    Ref<Component> component;
    std::string method;
    MethodArgument argument;

    // Calls the method as one guarded callback; a target that is gone is one error line.
    void Invoke() const;
};

// An event that content binds to methods and code listens to: the content bindings run first,
// in their order, then the code listeners. Clones copy the bindings, not the code listeners.
class BindableEvent {
public:
    std::vector<EventBinding> bindings;

    void AddListener(std::function<void()> listener) { listeners.AddListener(std::move(listener)); }
    void RemoveAllListeners() { listeners.RemoveAllListeners(); }
    size_t ListenerCount() const { return listeners.ListenerCount(); }
    void Invoke() const;

private:
    // Raising takes no copy of the list: a listener added or removed during a raise takes effect
    // after it.
    mutable Event<> listeners;
};

template <>
struct FieldCodec<EventBinding> {
    static std::string Expected() {
        return "{\"object\": \"#id\", \"method\": name} with an optional \"argument\" (a string, number or "
               "bool)";
    }
    static void Read(EventBinding& out, const Json& value, FieldReader& reader, const std::string& path);
    static void Copy(EventBinding& to, const EventBinding& from, const FieldCloner& cloner);
};

// Written as the list of its bindings.
template <>
struct FieldCodec<BindableEvent> {
    static std::string Expected() { return FieldCodec<std::vector<EventBinding>>::Expected(); }
    static void Read(BindableEvent& out, const Json& value, FieldReader& reader, const std::string& path) {
        FieldCodec<std::vector<EventBinding>>::Read(out.bindings, value, reader, path);
    }
    static void Copy(BindableEvent& to, const BindableEvent& from, const FieldCloner& cloner) {
        FieldCodec<std::vector<EventBinding>>::Copy(to.bindings, from.bindings, cloner);
    }
};

}  // namespace hh
