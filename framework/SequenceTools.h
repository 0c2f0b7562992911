#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace TarvuUtility {

struct SequenceTools {
    // A uniformly random sample of min(elementsCount, size) elements, without repetition, in random
    // order; the input is left as it is.
    template <class T>
    static std::vector<T> GetRandomElements(const std::vector<T>& sequence, int elementsCount) {
        if (elementsCount <= 0) return {};
        std::vector<std::pair<hh::Guid, const T*>> keyed;
        keyed.reserve(sequence.size());
        for (const T& element : sequence) keyed.emplace_back(hh::Random::NewGuid(), &element);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t count = std::min(keyed.size(), static_cast<size_t>(elementsCount));
        std::vector<T> result;
        result.reserve(count);
        for (size_t i = 0; i < count; ++i) result.push_back(*keyed[i].second);
        return result;
    }
};

}  // namespace TarvuUtility
