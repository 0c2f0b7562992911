/*
 * Owns one GL texture and keeps its size counted in GpuMemory. Create uploads the pixels and adds
 * the bytes; either the destructor or Abandon subtracts them, with a zero id marking that this is
 * done.
 */
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include "platform/render/GpuMemory.h"

namespace hh {

namespace {
GLenum PixelFormat(Texture::Format format) {
    return format == Texture::Format::R8 ? GL_RED : GL_RGBA;
}
}  // namespace

std::unique_ptr<Texture> Texture::Create(int width, int height, Format format, const void* pixels) {
    std::unique_ptr<Texture> texture(new Texture(width, height, format));
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Rows are tightly packed: an R8 row 3 pixels wide takes 3 bytes, while GL's default alignment
    // of 4 would read it as 4 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == Format::R8 ? GL_R8 : GL_RGBA8, width, height, 0,
                 PixelFormat(format), GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mipmaps; with just level 0 uploaded, the texture would
    // be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GpuMemory::Add(GpuMemory::Kind::Textures, texture->Bytes());
    return texture;
}

Texture::~Texture() {
    if (!id) return;
    glDeleteTextures(1, &id);
    GpuMemory::Add(GpuMemory::Kind::Textures, -Bytes());
}

void Texture::Abandon() {
    if (id) GpuMemory::Add(GpuMemory::Kind::Textures, -Bytes());
    id = 0;
}

int64_t Texture::Bytes() const {
    // Widened before multiplying to avoid int overflow. A 1024 x 1024 RGBA8 texture counts as
    // 4,194,304 bytes.
    return int64_t{width} * height * (format == Format::R8 ? 1 : 4);
}

void Texture::Update(int x, int y, int regionWidth, int regionHeight, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, regionWidth, regionHeight, PixelFormat(format), GL_UNSIGNED_BYTE,
                    pixels);
}

void Texture::Bind(int unit) const {
    // The unit stays active afterwards, so a later Create or Update binds its texture there.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
}

}  // namespace hh
