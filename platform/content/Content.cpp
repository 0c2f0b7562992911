/*
 * Turns content paths into files under one root folder and reads them as text or parses text as
 * JSON. `ReadText` goes through `Resolve` to find its file, while `ParseJson` works on text
 * already in memory. On failure these return false or nullopt with the reason in `why`, and
 * logging is left to `ReportError`. The root is process-wide, and changing it also empties the
 * asset store's cache.
 */
#include "platform/content/Content.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/content/AssetStore.h"
#include "platform/core/Log.h"

namespace hh {

namespace {

// No content file comes near this; a larger one is a mistake, not something to read whole.
constexpr uintmax_t maxFileBytes = uintmax_t{64} << 20;

// Compares whole path components, not characters: with the root /a/content, /a/content/x is inside
// but /a/content2/x is not. The root itself does not count as inside.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end() && fileAt != file.end();
}

std::filesystem::path& RootSlot() {
    // Worked out once, on first use: a non-empty HH_CONTENT_DIR wins over the source tree's
    // folder, and later changes to the variable have no effect.
    static std::filesystem::path root = [] {
        const char* fromEnv = std::getenv("HH_CONTENT_DIR");
        return std::filesystem::path(fromEnv && *fromEnv ? fromEnv : HH_SOURCE_DIR "/content");
    }();
    return root;
}

}  // namespace

const std::filesystem::path& Content::Root() {
    return RootSlot();
}

void Content::SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
    // Cached assets came from the old root, and the same paths may now name other files.
    AssetStore::Global().Clear();
}

std::optional<std::filesystem::path> Content::Resolve(std::string_view contentPath, std::string& why) {
    std::filesystem::path relative(contentPath);
    if (contentPath.empty() || relative.is_absolute() || relative.has_root_name()) {
        why = "expected a path inside the content folder";
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            why = "expected a path inside the content folder (no \"..\")";
            return std::nullopt;
        }
    }
    // A link inside the folder may still lead out of it: the path must stay inside once resolved.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(Root(), error);
    // The file need not exist yet: `weakly_canonical` resolves the part that does, and `ReadText`
    // reports a missing file.
    const std::filesystem::path file = std::filesystem::weakly_canonical(Root() / relative, error);
    if (error || !IsInside(file, root)) {
        why = "expected a path inside the content folder (a link leads out of it)";
        return std::nullopt;
    }
    return file;
}

bool Content::ReadText(std::string_view contentPath, std::string& text, std::string& why) {
    auto file = Resolve(contentPath, why);
    if (!file) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) {
        why = "no such file in the content folder";
        return false;
    }
    if (std::filesystem::file_size(*file, error) > maxFileBytes) {
        why = fmt::format("expected a content file of at most {} MB", maxFileBytes >> 20);
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Only `in` is tested: an empty file sets the fail bit on `buffer`, yet it counts as read and
    // gives empty text.
    if (!in.good() && !in.eof()) {
        why = "the file could not be read";
        return false;
    }
    text = buffer.str();
    return true;
}

std::optional<nlohmann::json> Content::ParseJson(const std::string& text, std::string& why) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        size_t end = std::min(error.byte, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string detail = error.what();
        // nlohmann's text is "[json.exception...] parse error at line L, column C: what"; keep "what".
        if (size_t at = detail.find("column "); at != std::string::npos) {
            if (size_t colon = detail.find(": ", at); colon != std::string::npos)
                detail = detail.substr(colon + 2);
        }
        why = fmt::format("line {}, column {}: expected valid JSON ({})", line, column, detail);
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        // A number too large for any JSON number type, for one.
        why = fmt::format("expected valid JSON ({})", error.what());
        return std::nullopt;
    }
}

void Content::ReportError(std::string_view file, std::string_view path, std::string_view message) {
    // An empty `path` is left out, as it would leave a stray separator in the log line.
    if (path.empty()) {
        Debug::LogError("{}: {}", file, message);
    } else {
        Debug::LogError("{}: {}: {}", file, path, message);
    }
}

}  // namespace hh
