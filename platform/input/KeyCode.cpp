/*
 * Translates between keys and their names through one table indexed by the key's enum value. Key
 * to name is a direct lookup, name to key a search through the table, and the content codec is
 * built on both.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>

namespace hh {

namespace {

// Built once, on the first call. The table's order has to follow the enum, so a new key needs its
// name at the same place.
const std::array<std::string, static_cast<size_t>(KeyCode::Count)>& Names() {
    static const auto names = [] {
        std::array<std::string, static_cast<size_t>(KeyCode::Count)> table{
            "None",   "Backspace", "Tab",    "Return", "Escape", "Space",  "Delete", "Alpha0", "Alpha1",
            "Alpha2", "Alpha3",    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        for (int i = 0; i < 26; ++i) {
            table[static_cast<size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        }
        const char* rest[] = {"UpArrow", "DownArrow", "RightArrow", "LeftArrow",   "F1",
                              "F2",      "F3",        "F4",         "F5",          "F6",
                              "F7",      "F8",        "F9",         "F10",         "F11",
                              "F12",     "LeftShift", "RightShift", "LeftControl", "RightControl",
                              "LeftAlt", "RightAlt",  "Mouse0",     "Mouse1",      "Mouse2"};
        // The list fills every place from UpArrow up to Count; one name too many would write past
        // the table.
        size_t index = static_cast<size_t>(KeyCode::UpArrow);
        for (const char* name : rest) table[index++] = name;
        return table;
    }();
    return names;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    auto index = static_cast<size_t>(key);
    // A negative value becomes a huge index, so one comparison covers both ends. The view points
    // into the static table and stays valid.
    return index < Names().size() ? std::string_view(Names()[index]) : std::string_view("None");
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

void FieldCodec<KeyCode>::Read(KeyCode& out, const Json& value, FieldReader& reader,
                               const std::string& path) {
    std::optional<KeyCode> key = value.is_string() ? KeyFromName(value.get<std::string>()) : std::nullopt;
    // `out` is left untouched when the value is not a known name.
    if (!key) return detail::Mismatch<KeyCode>(value, reader, path);
    out = *key;
}

}  // namespace hh
