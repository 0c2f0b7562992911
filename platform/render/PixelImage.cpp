/*
 * Looks up single pixels in a bottom-up RGBA8 image and writes the image to disk as a PNG, turning
 * the rows over on the way.
 */
#include "platform/render/PixelImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace hh {

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool PixelImage::WritePng(const std::string& path) const {
    if (Empty()) {
        Debug::LogError("Screenshot {}: nothing was rendered", path);
        return false;
    }
    std::error_code ignored;
    auto folder = std::filesystem::path(path).parent_path();
    // A folder that cannot be created is not reported here, as the write below then fails and
    // logs. A bare file name has no folder to create.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    // Our rows run from the bottom; the file's from the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        // With 3 rows, row 0 lands in row 2 and row 1 stays put.
        std::copy_n(&rgba[row * stride], stride, &flipped[(static_cast<size_t>(height) - 1 - row) * stride]);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
        Debug::LogError("Screenshot {} could not be written", path);
        return false;
    }
    return true;
}

}  // namespace hh
