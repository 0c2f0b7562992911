#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace hh {

template <class Signature, std::size_t Capacity>
class TweenFunction;

template <class T>
inline constexpr bool IsStdFunction = false;
template <class Signature>
inline constexpr bool IsStdFunction<std::function<Signature>> = true;

// A callable kept in place, never on the heap: tweens start and end in steady play, which
// allocates nothing. A callable larger than `Capacity` does not compile; capture a Ref or a
// pointer in place of a copy of a list.
template <class R, class... Args, std::size_t Capacity>
class TweenFunction<R(Args...), Capacity> {
    // A callable of the signature, not a TweenFunction (those copy and move).
    template <class F>
    static constexpr bool Accepts = !std::is_same_v<std::remove_cvref_t<F>, TweenFunction> &&
                                    std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>;

public:
    TweenFunction() = default;
    // An empty callback, as std::function takes nullptr.
    TweenFunction(std::nullptr_t) {}

    // Takes any callable that fits, as std::function takes it.
    template <class F, std::enable_if_t<Accepts<F>, int> = 0>
    TweenFunction(F&& callable) {
        using Stored = std::remove_cvref_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "a tween callable keeps its captures in place: capture less");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "a tween callable is over-aligned");
        // An empty std::function or a null pointer makes an empty callback, as std::function does.
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                      IsStdFunction<Stored>) {
            if (!callable) return;
        }
        ::new (static_cast<void*>(storage)) Stored(std::forward<F>(callable));
        ops = &OpsOf<Stored>;
    }

    TweenFunction(const TweenFunction& other) { CopyFrom(other); }
    TweenFunction(TweenFunction&& other) noexcept { MoveFrom(other); }
    TweenFunction& operator=(const TweenFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    TweenFunction& operator=(TweenFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~TweenFunction() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }

    // Calls the callable; a std::bad_function_call when empty, as std::function does.
    R operator()(Args... args) const {
        if (!ops) throw std::bad_function_call();
        return ops->invoke(const_cast<std::byte*>(storage), std::forward<Args>(args)...);
    }

    void Reset() {
        if (!ops) return;
        ops->destroy(storage);
        ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };

    template <class F>
    static constexpr Ops OpsOf{
        [](void* f, Args&&... args) -> R {
            if constexpr (std::is_void_v<R>)
                std::invoke(*static_cast<F*>(f), std::forward<Args>(args)...);
            else
                return std::invoke(*static_cast<F*>(f), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) F(*static_cast<const F*>(from)); },
        [](void* to, void* from) { ::new (to) F(std::move(*static_cast<F*>(from))); },
        [](void* f) { static_cast<F*>(f)->~F(); },
    };

    void CopyFrom(const TweenFunction& other) {
        if (!other.ops) return;
        other.ops->copy(storage, other.storage);
        ops = other.ops;
    }

    void MoveFrom(TweenFunction& other) {
        if (!other.ops) return;
        other.ops->move(storage, other.storage);
        ops = other.ops;
        other.Reset();
    }

    alignas(std::max_align_t) std::byte storage[Capacity];
    const Ops* ops = nullptr;
};

// What OnStart, OnUpdate and OnComplete take: room for two Refs and a little more.
using TweenCallback = TweenFunction<void(), 96>;
// A tween's getter or setter of a value: room for a pointer, a member function and an index.
template <class Signature>
using TweenAccessor = TweenFunction<Signature, 64>;

}  // namespace hh
