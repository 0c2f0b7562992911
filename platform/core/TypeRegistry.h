#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace hh {

class GameObject;

// A no-argument method that content (buttons, forwarders, Invoke) may call by name.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// Everything the engine knows about one component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<Component*(GameObject&)> addTo;
    // True for a component of this type or of a type derived from it.
    std::function<bool(const Component&)> isInstance;
    // Fields take the component's address as a Component*.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Searches this type, then its registered bases.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    // Calls `visit` on every field, the bases' first.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    // Every field name, bases first, for error messages.
    std::string FieldNames() const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    // A field content may set and Instantiate copies: `.Field("speed", &T::speed)`.
    template <class C, class V>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, V C::*member) {
        info.fields.push_back(detail::MakeField(std::move(name), member, [](void* owner) {
            return static_cast<T*>(static_cast<Component*>(owner));
        }));
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info.methods.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // Declares the registered base whose fields and methods this type inherits.
    template <class B>
    TypeBuilder& Base();

private:
    TypeInfo& info;
};

// One description per component type: each folder registers its types in one function, called
// once at start-up; the loader, Instantiate, Invoke and the inspector read it.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    // Registers T under `name`; T may have `static void Describe(TypeBuilder<T>&)`.
    template <class T>
    void Add(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& component) const { return Find(typeid(component)); }
    const MethodInfo* FindMethod(const Component& component, std::string_view methodName) const;
    std::vector<const TypeInfo*> Types() const;

private:
    TypeInfo& Insert(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

template <class T>
void TypeRegistry::Add(std::string name) {
    if (Find(typeid(T))) return;
    TypeInfo& info = Insert(std::move(name), typeid(T));
    info.isInstance = [](const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    };
    if constexpr (!std::is_abstract_v<T>) {
        info.addTo = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    }
    if constexpr (Describable<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    info.base = TypeRegistry::Global().Find(typeid(B));
    return *this;
}

}  // namespace hh
