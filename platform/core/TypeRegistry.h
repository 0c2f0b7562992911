#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace hh {

class GameObject;

// The one value a content binding may pass to a method: none, a string, an int, a float or a bool.
using MethodArgument = std::variant<std::monostate, std::string, int, float, bool>;

// "no argument", "the string \"Pickup\"", "the number 2", "true"... for error lines.
std::string DescribeArgument(const MethodArgument& argument);

// A method that content (buttons, forwarders, Invoke, animation events) may call by name, with no
// argument or with one.
struct MethodInfo {
    std::string name;
    // What it takes, for error lines: "no argument", "a string", "a number"...
    std::string parameter;
    // The value as this method takes it (an int for a float, a name for an enum), or nothing when
    // it does not fit.
    std::function<std::optional<MethodArgument>(const MethodArgument&)> accept;
    // Takes a value that `accept` gave.
    std::function<void(Component&, const MethodArgument&)> call;
};

namespace detail {

template <class V>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};

// A lasting copy of "Type.field" for the Refs of that field to point at.
const char* InternFieldLabel(std::string label);

inline std::optional<MethodArgument> AcceptNothing(const MethodArgument& value) {
    if (std::holds_alternative<std::monostate>(value)) return value;
    return std::nullopt;
}

// How a method parameter of type V is passed from a MethodArgument.
template <class V>
struct MethodParameter;

template <class Text>
requires std::is_same_v<Text, std::string> || std::is_same_v<Text, std::string_view>
struct MethodParameter<Text> {
    static constexpr const char* description = "a string";
    static std::optional<MethodArgument> Accept(const MethodArgument& value) {
        if (std::holds_alternative<std::string>(value)) return value;
        return std::nullopt;
    }
    static Text Get(const MethodArgument& value) { return std::get<std::string>(value); }
};

template <class Plain>
requires std::is_same_v<Plain, int> || std::is_same_v<Plain, bool>
struct MethodParameter<Plain> {
    static constexpr const char* description =
        std::is_same_v<Plain, int> ? "a whole number" : "true or false";
    static std::optional<MethodArgument> Accept(const MethodArgument& value) {
        if (std::holds_alternative<Plain>(value)) return value;
        return std::nullopt;
    }
    static Plain Get(const MethodArgument& value) { return std::get<Plain>(value); }
};

template <>
struct MethodParameter<float> {
    static constexpr const char* description = "a number";
    static std::optional<MethodArgument> Accept(const MethodArgument& value) {
        if (const int* whole = std::get_if<int>(&value)) return static_cast<float>(*whole);
        if (std::holds_alternative<float>(value)) return value;
        return std::nullopt;
    }
    static float Get(const MethodArgument& value) { return std::get<float>(value); }
};

// Enums with names take a name or one of their numbers.
template <NamedEnum E>
struct MethodParameter<E> {
    static constexpr const char* description = "a name of its enum or its number";
    static std::optional<MethodArgument> Accept(const MethodArgument& value) {
        for (const auto& [name, item] : EnumNames<E>::values) {
            if (const std::string* text = std::get_if<std::string>(&value); text && *text == name)
                return static_cast<int>(item);
            if (const int* number = std::get_if<int>(&value); number && *number == static_cast<int>(item))
                return value;
        }
        return std::nullopt;
    }
    static E Get(const MethodArgument& value) { return static_cast<E>(std::get<int>(value)); }
};

}  // namespace detail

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

    // Searches this type, then its registered bases, for a method of that name that takes
    // `argument` (none by default).
    const MethodInfo* FindMethod(std::string_view methodName, const MethodArgument& argument = {}) const;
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
        auto cast = [](void* owner) { return static_cast<T*>(static_cast<Component*>(owner)); };
        FieldInfo field = detail::MakeField(name, member, cast);
        if constexpr (detail::IsRef<V>::value) {
            const char* label = detail::InternFieldLabel(info.name + "." + name);
            field.nameRef = [member, cast, label](void* owner) { (cast(owner)->*member).SetField(label); };
        }
        info.fields.push_back(std::move(field));
        return *this;
    }
    // A method content may call: `.Method("BtnContinue", &T::BtnContinue)`.
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info.methods.push_back(
            {std::move(name), "no argument", &detail::AcceptNothing,
             [method](Component& c, const MethodArgument&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // A method of one string, int, float, bool or named-enum argument: `.Method("Play", &T::Play)`.
    template <class A>
    TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        using Parameter = detail::MethodParameter<std::remove_cvref_t<A>>;
        info.methods.push_back({std::move(name), Parameter::description, &Parameter::Accept,
                                [method](Component& c, const MethodArgument& value) {
                                    (static_cast<T&>(c).*method)(Parameter::Get(value));
                                }});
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
    // Adds fields or methods to the registered T from a folder that knows more than T's own: a
    // field whose type lives in a folder that depends on T's.
    template <class T>
    TypeBuilder<T> Extend() {
        return TypeBuilder<T>(*byType.at(typeid(T)));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& component) const { return Find(typeid(component)); }
    const MethodInfo* FindMethod(const Component& component, std::string_view methodName,
                                 const MethodArgument& argument = {}) const;
    // Tells each registered Ref field of a new component its name.
    void NameRefFields(Component& component) const;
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
