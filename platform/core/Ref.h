#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace hh {

// Raised when code uses a reference the scene should have filled; the engine catches it at the
// callback boundary, logs one line and goes on with the next callback.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

std::string DemangledName(const std::type_info& type);

// "missing reference to Type", and " (field Owner.name)" when the reference knows its field.
std::string MissingReferenceMessage(const std::type_info& type, const char* field);

// The handle every stored reference uses: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}          // NOLINT(google-explicit-constructor)
    Ref(T* target) : ptr(target) {  // NOLINT(google-explicit-constructor)
        if (target) life = static_cast<const Object*>(target)->Life();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)
    // A copy names the field it came from; an assignment keeps the field it is.
    Ref(const Ref& other) = default;
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        if (this == &other) return *this;
        ptr = other.ptr;
        life = other.life;
        if (!field) field = other.field;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        ptr = other.ptr;
        life = std::move(other.life);
        if (!field) field = other.field;
        return *this;
    }

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return life && life->alive ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }

    // The target, or a MissingReferenceError naming the type and, when known, the field.
    T& Require() const {
        T* target = Get();
        if (!target) throw MissingReferenceError(MissingReferenceMessage(typeid(T), field));
        return *target;
    }

    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    // The field this reference is ("EnemyData.taker"), for error lines: a registered component's
    // Ref fields learn their names when the component is added. The text outlives every Ref.
    void SetField(const char* name) { field = name; }
    const char* Field() const { return field; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr = nullptr;
    std::shared_ptr<Liveness> life;
    const char* field = nullptr;
};

}  // namespace hh

// Refs as keys hash by their current target, as they compare.
template <class T>
struct std::hash<hh::Ref<T>> {
    size_t operator()(const hh::Ref<T>& ref) const noexcept { return std::hash<T*>{}(ref.Get()); }
};
