#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

using Json = nlohmann::json;

// What reading a field from content needs: error lines, assets, and references resolved once every
// object of the file exists. The content loader implements it.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // One error line about the value at `path` (a JSON path such as "objects[0].components[1].speed").
    virtual void Error(const std::string& path, std::string_view message) = 0;
    // The asset at `contentPath`, or null (the reader reports why).
    virtual std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& contentPath,
                                                   const std::string& path) = 0;
    // Resolves "#id" or "#id/Type" later; `assign` gets the object and, for "#id/Type", that
    // component, and returns what was expected when they do not fit ("" when they do).
    virtual void Reference(const std::string& path, const std::string& text,
                           std::function<std::string(GameObject&, Component*)> assign) = 0;
};

// What copying a field into a clone needs: the clone's counterpart of an original object.
class FieldCloner {
public:
    virtual ~FieldCloner() = default;
    // The counterpart inside the clone, or `original` itself when it lies outside the template.
    virtual Object* Counterpart(Object* original) const = 0;
};

// How a value of kind V is read from JSON and copied into a clone. Every supported field kind
// has a specialisation; a field of any other kind does not compile. A codec with `kind` and
// `Write(value)` (the value as content would hold it) can also be shown and edited live.
template <class V>
struct FieldCodec;

// What a field holds, so that an editor picks its widget.
enum class FieldKind {
    Other,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Color,
    Rotation,
    LayerMask,
    Reference,
    Asset,
    List,
    Record
};

// Registered name of a component type, or its C++ name.
std::string RegisteredTypeName(const std::type_info& type);
// "a string \"abc\"", "the number 3", "an array"... for error messages.
std::string DescribeJson(const Json& value);
// "#id" or "#id/Type" with a non-empty id.
bool IsReferenceText(std::string_view text);

namespace detail {

template <class V>
void Mismatch(const Json& value, FieldReader& reader, const std::string& path) {
    reader.Error(path, fmt::format("expected {}, got {}", FieldCodec<V>::Expected(), DescribeJson(value)));
}

// A JSON number that a float holds (no infinity from an out-of-range double).
inline bool IsFloat(const Json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

template <int N>
bool ReadFloats(float* out, const Json& value) {
    if (!value.is_array() || value.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!IsFloat(value[i])) return false;
    }
    for (int i = 0; i < N; ++i) out[i] = value[i].get<float>();
    return true;
}

template <class V>
struct PlainCopy {
    static void Copy(V& to, const V& from, const FieldCloner&) { to = from; }
};

}  // namespace detail

template <>
struct FieldCodec<bool> : detail::PlainCopy<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Expected() { return "true or false"; }
    static Json Write(bool value) { return value; }
    static void Read(bool& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (!value.is_boolean()) return detail::Mismatch<bool>(value, reader, path);
        out = value.get<bool>();
    }
};

template <>
struct FieldCodec<int> : detail::PlainCopy<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Expected() { return "a whole number"; }
    static Json Write(int value) { return value; }
    static void Read(int& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())) {
            out = int(value.get<uint64_t>());
        } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                   value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            out = int(value.get<int64_t>());
        } else {
            detail::Mismatch<int>(value, reader, path);
        }
    }
};

template <>
struct FieldCodec<float> : detail::PlainCopy<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Expected() { return "a number"; }
    static Json Write(float value) { return value; }
    static void Read(float& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (!detail::IsFloat(value)) return detail::Mismatch<float>(value, reader, path);
        out = value.get<float>();
    }
};

template <>
struct FieldCodec<std::string> : detail::PlainCopy<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Expected() { return "a string"; }
    static Json Write(const std::string& value) { return value; }
    static void Read(std::string& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (!value.is_string()) return detail::Mismatch<std::string>(value, reader, path);
        out = value.get<std::string>();
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : detail::PlainCopy<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static Json Write(E value) {
        if constexpr (NamedEnum<E>) {
            for (const auto& [name, item] : EnumNames<E>::values) {
                if (item == value) return name;
            }
        }
        return static_cast<int>(value);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        if constexpr (NamedEnum<E>) {
            for (const auto& [name, item] : EnumNames<E>::values) names.emplace_back(name);
        }
        return names;
    }
    static std::string Expected() {
        if constexpr (NamedEnum<E>) {
            std::string names;
            for (const auto& [name, item] : EnumNames<E>::values) {
                names += names.empty() ? "" : ", ";
                names += name;
            }
            return "one of " + names + " (or its number)";
        } else {
            return "a whole number";
        }
    }
    static void Read(E& out, const Json& value, FieldReader& reader, const std::string& path) {
        if constexpr (NamedEnum<E>) {
            for (const auto& [name, item] : EnumNames<E>::values) {
                bool byName = value.is_string() && value.get_ref<const std::string&>() == name;
                bool byNumber = value.is_number_integer() &&
                                value.get<int64_t>() == static_cast<int64_t>(static_cast<int>(item));
                if (byName || byNumber) {
                    out = item;
                    return;
                }
            }
            detail::Mismatch<E>(value, reader, path);
        } else {
            int number = 0;
            if (!value.is_number_integer()) return detail::Mismatch<E>(value, reader, path);
            FieldCodec<int>::Read(number, value, reader, path);
            out = static_cast<E>(number);
        }
    }
};

template <>
struct FieldCodec<Vector2> : detail::PlainCopy<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string Expected() { return "[x, y]"; }
    static Json Write(const Vector2& value) { return {value.x, value.y}; }
    static void Read(Vector2& out, const Json& value, FieldReader& reader, const std::string& path) {
        Vector2 read;
        if (!detail::ReadFloats<2>(&read.x, value)) return detail::Mismatch<Vector2>(value, reader, path);
        out = read;
    }
};

template <>
struct FieldCodec<Vector3> : detail::PlainCopy<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string Expected() { return "[x, y, z]"; }
    static Json Write(const Vector3& value) { return {value.x, value.y, value.z}; }
    static void Read(Vector3& out, const Json& value, FieldReader& reader, const std::string& path) {
        Vector3 read;
        if (!detail::ReadFloats<3>(&read.x, value)) return detail::Mismatch<Vector3>(value, reader, path);
        out = read;
    }
};

// Colours: [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : detail::PlainCopy<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Expected() { return "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\""; }
    static Json Write(const Color& value) { return {value.r, value.g, value.b, value.a}; }
    static void Read(Color& out, const Json& value, FieldReader& reader, const std::string& path);
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> : detail::PlainCopy<Quaternion> {
    static constexpr FieldKind kind = FieldKind::Rotation;
    static std::string Expected() { return "Euler angles [x, y, z]"; }
    static Json Write(const Quaternion& value) { return FieldCodec<Vector3>::Write(math::ToEuler(value)); }
    static void Read(Quaternion& out, const Json& value, FieldReader& reader, const std::string& path) {
        Vector3 euler;
        if (!detail::ReadFloats<3>(&euler.x, value)) return detail::Mismatch<Quaternion>(value, reader, path);
        out = math::Euler(euler);
    }
};

// Layer masks: a list of layer names (or one name, or the bits as a number).
template <>
struct FieldCodec<LayerMask> : detail::PlainCopy<LayerMask> {
    static constexpr FieldKind kind = FieldKind::LayerMask;
    static std::string Expected() { return "a list of layer names"; }
    // The names of its layers, or the bits as a number when a layer in it has no name.
    static Json Write(LayerMask value);
    static void Read(LayerMask& out, const Json& value, FieldReader& reader, const std::string& path);
};

template <class T>
requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string Expected() { return "a reference \"#id\" or \"#id/Type\", or null"; }
    // Live objects have no file ids: a reference shows as "#name" of its object (and "/Type" when
    // it may hold any component), null when empty.
    static Json Write(const Ref<T>& value) {
        Object* target = value.Get();
        if (!target) return nullptr;
        auto* component = dynamic_cast<Component*>(target);
        GameObject* object = component ? &component->gameObject() : dynamic_cast<GameObject*>(target);
        if (!object) return nullptr;
        std::string text = "#" + object->name;
        if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, Component>) {
            if (component) text += "/" + RegisteredTypeName(typeid(*component));
        }
        return text;
    }
    static void Read(Ref<T>& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        if (!value.is_string() || !IsReferenceText(value.get_ref<const std::string&>()))
            return detail::Mismatch<Ref<T>>(value, reader, path);
        reader.Reference(path, value.get<std::string>(),
                         [&out](GameObject& object, Component* named) { return Assign(out, object, named); });
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, const FieldCloner& cloner) {
        to = dynamic_cast<T*>(cloner.Counterpart(from.Get()));
    }

private:
    static std::string Assign(Ref<T>& out, GameObject& object, Component* named) {
        if constexpr (std::is_same_v<T, GameObject>) {
            out = &object;
        } else if constexpr (std::is_same_v<T, Object>) {
            out = named ? static_cast<Object*>(named) : &object;
        } else {
            T* found = named ? dynamic_cast<T*>(named) : object.GetComponent<T>();
            if (!found) return "a " + RegisteredTypeName(typeid(T));
            out = found;
        }
        return {};
    }
};

// Asset references are content paths ("models/Chair.json"); the asset store loads and shares them.
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<const A>> : detail::PlainCopy<std::shared_ptr<const A>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Expected() { return "a content path, or null"; }
    static Json Write(const std::shared_ptr<const A>& value) {
        return value ? Json(value->path) : Json(nullptr);
    }
    static void Read(std::shared_ptr<const A>& out, const Json& value, FieldReader& reader,
                     const std::string& path) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        if (!value.is_string()) return detail::Mismatch<std::shared_ptr<const A>>(value, reader, path);
        auto asset = reader.LoadAsset(typeid(A), value.get<std::string>(), path);
        if (!asset) return;
        auto typed = std::dynamic_pointer_cast<const A>(asset);
        if (!typed) {
            reader.Error(path, fmt::format("expected a {} asset, '{}' is another kind",
                                           DemangledName(typeid(A)), value.get<std::string>()));
            return;
        }
        out = std::move(typed);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr FieldKind kind = FieldKind::List;
    static Json Write(const std::vector<V>& values) requires requires(const V& v) { FieldCodec<V>::Write(v); }
    {
        Json list = Json::array();
        for (const V& value : values) list.push_back(FieldCodec<V>::Write(value));
        return list;
    }
    // Appended rather than `"..." + Expected()`: GCC 12 at -O3 sees a false out-of-bounds copy there.
    static std::string Expected() { return std::string("a list of ").append(FieldCodec<V>::Expected()); }
    static void Read(std::vector<V>& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (!value.is_array()) return detail::Mismatch<std::vector<V>>(value, reader, path);
        // Sized before the elements are read: pending references keep the elements' addresses.
        out.clear();
        out.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            FieldCodec<V>::Read(out[i], value[i], reader, fmt::format("{}[{}]", path, i));
        }
    }
    static void Copy(std::vector<V>& to, const std::vector<V>& from, const FieldCloner& cloner) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(to[i], from[i], cloner);
    }
};

// One registered field: how to read it from content and copy it into a clone, given the address
// of its owner (a component or a record).
struct FieldInfo {
    std::string name;
    std::string expected;
    std::function<void(void* owner, const Json&, FieldReader&, const std::string& path)> read;
    std::function<void(void* to, const void* from, const FieldCloner&)> copy;
    // The value as content would hold it; null for a kind that cannot be written back.
    std::function<Json(const void* owner)> write;
    FieldKind kind = FieldKind::Other;
    FieldKind elementKind = FieldKind::Other;  // of a list's items
    std::vector<std::string> names;            // of an enum (or of a list's enum items)
    // For a Ref field: tells the owner's Ref its own name, for error lines.
    std::function<void(void* owner)> nameRef;
};

namespace detail {

template <class V>
constexpr FieldKind KindOf() {
    if constexpr (requires { FieldCodec<V>::kind; }) {
        return FieldCodec<V>::kind;
    } else {
        return FieldKind::Other;
    }
}

template <class V>
struct ListItem {
    using type = void;
};
template <class V>
struct ListItem<std::vector<V>> {
    using type = V;
};

template <class V>
std::vector<std::string> EnumChoices() {
    if constexpr (requires { FieldCodec<V>::Names(); }) {
        return FieldCodec<V>::Names();
    } else {
        return {};
    }
}

// Kind, items and enum names of a field of kind V.
template <class V>
void DescribeKind(FieldInfo& field) {
    field.kind = KindOf<V>();
    field.names = EnumChoices<V>();
    using Item = typename ListItem<V>::type;
    if constexpr (!std::is_void_v<Item>) {
        field.elementKind = KindOf<Item>();
        field.names = EnumChoices<Item>();
    }
}

// `Cast` turns the owner's address (as the caller passes it) into Owner*.
template <class Owner, class V, class Cast>
FieldInfo MakeField(std::string name, V Owner::*member, Cast cast) {
    FieldInfo field;
    field.name = std::move(name);
    field.expected = FieldCodec<V>::Expected();
    field.read = [member, cast](void* owner, const Json& value, FieldReader& reader,
                                const std::string& path) {
        FieldCodec<V>::Read(cast(owner)->*member, value, reader, path);
    };
    field.copy = [member, cast](void* to, const void* from, const FieldCloner& cloner) {
        FieldCodec<V>::Copy(cast(to)->*member, cast(const_cast<void*>(from))->*member, cloner);
    };
    if constexpr (requires(const V& value) { FieldCodec<V>::Write(value); }) {
        field.write = [member, cast](const void* owner) {
            return FieldCodec<V>::Write(cast(const_cast<void*>(owner))->*member);
        };
    }
    DescribeKind<V>(field);
    return field;
}

}  // namespace detail

// The fields of a nested record type (a plain struct inside a component's field).
struct RecordInfo {
    std::vector<FieldInfo> fields;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info(info) {}

    template <class C, class V>
    requires std::is_base_of_v<C, R> RecordBuilder& Field(std::string name, V C::*member) {
        info.fields.push_back(
            detail::MakeField(std::move(name), member, [](void* owner) { return static_cast<R*>(owner); }));
        return *this;
    }

private:
    RecordInfo& info;
};

template <class R>
concept Record = requires(RecordBuilder<R>& builder) {
    R::Describe(builder);
};

// Reads a JSON object into the fields of `owner`; an unknown key is one error and is skipped.
void ReadFields(const std::vector<FieldInfo>& fields, std::string_view ownerName, void* owner,
                const Json& value, FieldReader& reader, const std::string& path);

template <Record R>
struct FieldCodec<R> {
    static const RecordInfo& Info() {
        static const RecordInfo info = [] {
            RecordInfo built;
            RecordBuilder<R> builder(built);
            R::Describe(builder);
            return built;
        }();
        return info;
    }
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Expected() { return "an object of fields"; }
    // The fields that can be written back.
    static Json Write(const R& value) {
        Json object = Json::object();
        for (const FieldInfo& field : Info().fields) {
            if (field.write) object[field.name] = field.write(&value);
        }
        return object;
    }
    static void Read(R& out, const Json& value, FieldReader& reader, const std::string& path) {
        if (!value.is_object()) return detail::Mismatch<R>(value, reader, path);
        ReadFields(Info().fields, DemangledName(typeid(R)), &out, value, reader, path);
    }
    static void Copy(R& to, const R& from, const FieldCloner& cloner) {
        for (const FieldInfo& field : Info().fields) field.copy(&to, &from, cloner);
    }
};

}  // namespace hh
