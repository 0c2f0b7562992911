#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace hh {

// The player's preferences: values under string keys, one row each in a SQLite file that outlives the
// process. Every write is its own durable transaction and every read goes to the file, so a value written
// is seen by the next read and a crash leaves each key at its old or its new value.
class PlayerPrefs {
public:
    // Opens the store at `path`, creating it and its folder when missing. A file that is not a database, or
    // whose table has another shape, is moved aside to <path>.corrupt-<time> and a fresh store takes its
    // place. When the store cannot be opened for writing, values live in memory until the next Open (starting
    // from the file's saved values when it can be read) and this returns false.
    static bool Open(const std::string& path);
    // Closes the store; later calls work in memory until the next Open.
    static void Close();

    // A key holding a value of another type reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // Stores every value in one transaction: a crash leaves all of them at their old values or all
    // at their new ones.
    static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every write is already durable when it returns; this also folds the write-ahead log into the
    // file, so the file alone holds every value (the host calls it on going to the background).
    static void Save();
    // The open store's file; empty while values live in memory.
    static std::string Path();
};

}  // namespace hh
