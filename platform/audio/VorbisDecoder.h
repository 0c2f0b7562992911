#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

// Ogg Vorbis bytes decoded whole to 16-bit samples, interleaved when stereo.
struct VorbisSound {
    int channels = 0;
    int frequency = 0;
    std::vector<int16_t> samples;
};

// Decodes a whole Ogg Vorbis stream; nullopt with the reason in `why` when it is not one, is
// damaged, changes its layout midway or runs past the longest sound a clip may hold.
std::optional<VorbisSound> DecodeVorbis(std::string_view bytes, std::string& why);

}  // namespace hh
