#pragma once

#include <utility>

namespace hh {

// Names for an enum's values, so that content may write them by name. Specialise it next to the
// enum, before any type with a field of the enum is described:
//   template <> struct hh::EnumNames<Mood> {
//       static constexpr std::pair<const char*, Mood> values[] = {{"Calm", Mood::Calm}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

}  // namespace hh
