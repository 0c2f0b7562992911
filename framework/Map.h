#pragma once

#include <stdexcept>
#include <unordered_map>

namespace TarvuUtility {

// A one-to-one map kept in both directions.
template <class T1, class T2>
class Map {
public:
    // One direction of the map; owns nothing.
    template <class T3, class T4>
    class Indexer {
    public:
        explicit Indexer(std::unordered_map<T3, T4>& dictionary) : _dictionary(dictionary) {}

        // The value under `key`; a missing key throws std::out_of_range.
        const T4& operator[](const T3& key) const {
            auto found = _dictionary.find(key);
            if (found == _dictionary.end())
                throw std::out_of_range("The given key was not present in the map");
            return found->second;
        }
        // Adds or replaces in this direction only; the other direction is left as it is.
        void Set(const T3& key, const T4& value) { _dictionary[key] = value; }
        bool Contains(const T3& key) const { return _dictionary.contains(key); }

    private:
        std::unordered_map<T3, T4>& _dictionary;
    };

    Map() : Forward(_forward), Reverse(_reverse) {}
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Adds t1 -> t2 and t2 -> t1. A key already present in either direction throws
    // std::invalid_argument and leaves both directions unchanged.
    void Add(const T1& t1, const T2& t2) {
        if (_forward.contains(t1) || _reverse.contains(t2)) {
            throw std::invalid_argument("An item with the same key has already been added to the map");
        }
        _forward.emplace(t1, t2);
        _reverse.emplace(t2, t1);
    }

private:
    std::unordered_map<T1, T2> _forward;
    std::unordered_map<T2, T1> _reverse;

public:
    Indexer<T1, T2> Forward;
    Indexer<T2, T1> Reverse;
};

}  // namespace TarvuUtility
