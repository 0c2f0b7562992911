#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A quiet process with a scratch folder of its own (data folder and content root), named after
// the target so targets running side by side keep apart.
inline std::filesystem::path Prepare(const char* target) {
    hh::Debug::SetConsoleEnabled(false);
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-fuzz-" + std::string(target));
    std::filesystem::create_directories(folder / "content");
    hh::Application::persistentDataPath = folder.string();
    hh::Content::SetRoot(folder / "content");
    return folder;
}

// Puts the input where the loader under test reads it: `contentPath` under the content root.
inline void WriteContent(const std::string& contentPath, const uint8_t* data, size_t size) {
    auto file = hh::Content::Root() / contentPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
