#pragma once

#include <cstdint>
#include <memory>

namespace hh {

// A 2D texture with linear filtering and clamped edges (font atlases, UI shapes, images). Needs a
// current GL context for its whole life.
class Texture {
public:
    enum class Format { RGBA8, R8 };

    // `pixels` (may be null: undefined contents) are rows from the bottom, tightly packed.
    static std::unique_ptr<Texture> Create(int width, int height, Format format, const void* pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a region (x, y from the bottom-left) with tightly packed rows.
    void Update(int x, int y, int regionWidth, int regionHeight, const void* pixels);
    void Bind(int unit) const;
    // Forgets the GL objects without deleting them, for a context that is gone or not current.
    void Abandon();

    int Width() const { return width; }
    int Height() const { return height; }
    unsigned Id() const { return id; }

private:
    Texture(int w, int h, Format f) : width(w), height(h), format(f) {}
    int64_t Bytes() const;
    int width, height;
    Format format;
    unsigned id = 0;
};

}  // namespace hh
