/*
 * Reads JSON values into the fields of an owner and reports those that do not fit. ReadFields
 * matches each key to a field description and passes the item on with its path for messages. The
 * codecs here read colours and layer masks, and write masks back. After an error, reading goes on
 * with the next key or layer name, so one pass can report several mistakes.
 */
#include "platform/core/FieldCodec.h"

#include <cctype>

namespace hh {

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            // The cut counts bytes and may split a UTF-8 character. The replace handler then
            // writes a substitute, where the default would throw.
            return "the string " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

// Accepts "#a" and "#a/b", but not "#", "#/b" or "#a/": a name must follow the hash, and something
// must follow the first slash.
bool IsReferenceText(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return false;
    size_t slash = text.find('/');
    if (slash == 1) return false;
    return slash == std::string_view::npos || slash + 1 < text.size();
}

void ReadFields(const std::vector<FieldInfo>& fields, std::string_view ownerName, void* owner,
                const Json& value, FieldReader& reader, const std::string& path) {
    // Expects an object; an array would give its indexes as keys, each reported as unknown.
    for (const auto& [key, item] : value.items()) {
        const FieldInfo* found = nullptr;
        for (const FieldInfo& field : fields) {
            // The search does not stop at a match, so of two fields with the same name the later
            // one is used.
            if (field.name == key) found = &field;
        }
        std::string itemPath = path.empty() ? key : fmt::format("{}.{}", path, key);
        if (!found) {
            std::string names;
            for (const FieldInfo& field : fields) names += (names.empty() ? "" : ", ") + field.name;
            reader.Error(itemPath, fmt::format("unknown field of {} (fields: {})", ownerName,
                                               names.empty() ? "none" : names));
            continue;
        }
        found->read(owner, item, reader, itemPath);
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values other than EOF, so a char with its high bit set
    // must first become unsigned.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Takes six hex digits, or eight with alpha; alpha is 1 when absent. "#ff8000" gives 1, 128/255
// (about 0.502), 0 and 1. `out` changes only on success.
bool ReadHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

void FieldCodec<Color>::Read(Color& out, const Json& value, FieldReader& reader, const std::string& path) {
    if (value.is_string()) {
        if (!ReadHexColor(value.get<std::string>(), out)) detail::Mismatch<Color>(value, reader, path);
        return;
    }
    // The preset 1 remains as alpha when the list has three numbers.
    float channels[4] = {1, 1, 1, 1};
    bool read = detail::ReadFloats<3>(channels, value) || detail::ReadFloats<4>(channels, value);
    if (!read) return detail::Mismatch<Color>(value, reader, path);
    out = {channels[0], channels[1], channels[2], channels[3]};
}

Json FieldCodec<LayerMask>::Write(LayerMask value) {
    Json names = Json::array();
    for (int layer = 0; layer < LayerMask::LayerCount; ++layer) {
        if (!value.Contains(layer)) continue;
        std::string name = LayerMask::LayerToName(layer);
        // One set layer without a name turns the whole mask into a number, since a list of names
        // would lose it. With layers 0 and 3 set and 3 unnamed, the result is 9. Read accepts both
        // forms.
        if (name.empty()) return value.value;
        names.push_back(name);
    }
    return names;
}

void FieldCodec<LayerMask>::Read(LayerMask& out, const Json& value, FieldReader& reader,
                                 const std::string& path) {
    // Negative, fractional and larger numbers fall through and end as a mismatch.
    if (value.is_number_unsigned() && value.get<uint64_t>() <= 0xffffffffu) {
        out.value = static_cast<uint32_t>(value.get<uint64_t>());
        return;
    }
    // A single name is read as a list of one, and its error path then carries no index.
    Json names = value.is_string() ? Json::array({value}) : value;
    if (!names.is_array()) return detail::Mismatch<LayerMask>(value, reader, path);
    uint32_t bits = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string itemPath = value.is_string() ? path : fmt::format("{}[{}]", path, i);
        if (!names[i].is_string()) {
            reader.Error(itemPath, fmt::format("expected a layer name, got {}", DescribeJson(names[i])));
            continue;
        }
        int layer = LayerMask::NameToLayer(names[i].get<std::string>());
        if (layer < 0) {
            reader.Error(itemPath,
                         fmt::format("expected a layer of the project, got {}", DescribeJson(names[i])));
            continue;
        }
        bits |= 1u << layer;
    }
    // Names that failed are left out and the rest still apply. An empty list gives 0, and the
    // names of layers 0 and 3 give 1 | 8 = 9.
    out.value = bits;
}

}  // namespace hh
