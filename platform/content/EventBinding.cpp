#include "platform/content/EventBinding.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// The component that registers `method`: `named` itself, or the first one of the object.
Component* MethodOwner(GameObject& object, Component* named, const std::string& method) {
    TypeRegistry& registry = TypeRegistry::Global();
    if (named) return registry.FindMethod(*named, method) ? named : nullptr;
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && registry.FindMethod(*component, method)) return component.get();
    }
    return nullptr;
}

}  // namespace

void EventBinding::Invoke() const {
    Component* target = component.Get();
    if (!target) {
        Debug::LogError("Event binding to method '{}': the target is missing or destroyed", method);
        return;
    }
    const MethodInfo* info = TypeRegistry::Global().FindMethod(*target, method);
    if (!info) {
        Debug::LogError("Event binding: {} on '{}' has no method '{}'", target->TypeName(),
                        target->gameObject().name, method);
        return;
    }
    Engine::Guard(target, method, [info, target] { info->call(*target); });
}

void BindableEvent::Invoke() const {
    for (const EventBinding& binding : bindings) binding.Invoke();
    std::vector<std::function<void()>> calls = listeners;
    for (const auto& call : calls) Engine::Guard(nullptr, "event listener", call);
}

void FieldCodec<EventBinding>::Read(EventBinding& out, const Json& value, FieldReader& reader,
                                    const std::string& path) {
    bool shaped =
        value.is_object() && value.size() == 2 && value.contains("object") && value.contains("method");
    if (!shaped || !value["method"].is_string() || !value["object"].is_string() ||
        !IsReferenceText(value["object"].get_ref<const std::string&>())) {
        reader.Error(path, fmt::format("expected {}, got {}", Expected(), DescribeJson(value)));
        return;
    }
    out.method = value["method"].get<std::string>();
    reader.Reference(path + ".object", value["object"].get<std::string>(),
                     [&out](GameObject& object, Component* named) -> std::string {
                         out.object = &object;
                         out.component = MethodOwner(object, named, out.method);
                         if (out.component) return {};
                         return fmt::format("a component with a bindable method '{}'", out.method);
                     });
}

void FieldCodec<EventBinding>::Copy(EventBinding& to, const EventBinding& from, const FieldCloner& cloner) {
    to.object = dynamic_cast<GameObject*>(cloner.Counterpart(from.object.Get()));
    to.component = dynamic_cast<Component*>(cloner.Counterpart(from.component.Get()));
    to.method = from.method;
}

}  // namespace hh
