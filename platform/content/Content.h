#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hh {

// The content folder and its paths. Content paths are relative to the folder
// ("scenes/Game.json") and may not leave it.
class Content {
public:
    // HH_CONTENT_DIR when set, otherwise the repository's content/ folder.
    static const std::filesystem::path& Root();
    // Points the game at another content folder (tests); forgets every cached asset.
    static void SetRoot(std::filesystem::path root);

    // The file behind a content path, or nullopt with the reason in `why`.
    static std::optional<std::filesystem::path> Resolve(std::string_view contentPath, std::string& why);
    // Reads the whole file; false with the reason in `why`.
    static bool ReadText(std::string_view contentPath, std::string& text, std::string& why);
    // Parses JSON; on failure `why` holds "line L, column C: ..." of the first error.
    static std::optional<nlohmann::json> ParseJson(const std::string& text, std::string& why);

    // One content error: "file: path: message".
    static void ReportError(std::string_view file, std::string_view path, std::string_view message);
};

}  // namespace hh
