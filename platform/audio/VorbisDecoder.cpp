/*
 * Decodes an in-memory Ogg Vorbis stream through vorbisfile into one sample vector. The library
 * pulls its bytes with `ReadStream`, and the decode loop appends the output block by block. A
 * sound is returned only when the stream decodes to its end; an error, a gap or a layout change
 * discards what was gathered and leaves the reason in `why`.
 */
#include "platform/audio/VorbisDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace hh {

namespace {

// A longer sound in a game's content is a mistake in the file; a crafted stream of silent packets
// would otherwise fill memory.
constexpr long maxSeconds = 600;
constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;

struct MemoryStream {
    std::string_view bytes;
    size_t position = 0;
};

size_t ReadStream(void* out, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Only whole items are handed over: with 10 bytes left and a size of 4, 2 items are copied and
    // 2 bytes stay unread. A return of 0 tells the library that the stream has ended.
    size_t items = std::min(count, (stream.bytes.size() - stream.position) / size);
    std::memcpy(out, stream.bytes.data() + stream.position, items * size);
    stream.position += items * size;
    return items;
}

// `ov_clear` frees what the library holds inside the record, not the record itself, which lives on
// the stack.
struct FileCloser {
    void operator()(OggVorbis_File* file) const { ov_clear(file); }
};

std::string Reason(long code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EBADHEADER:
            return "a damaged Vorbis header";
        case OV_EVERSION:
            return "an unknown Vorbis version";
        case OV_HOLE:
            return "a gap in the stream";
        default:
            return fmt::format("a damaged Ogg Vorbis stream (code {})", code);
    }
}

}  // namespace

std::optional<VorbisSound> DecodeVorbis(std::string_view bytes, std::string& why) {
    MemoryStream stream{bytes};
    // No seek callback: the stream is read once from the front, which is all a whole decode needs.
    const ov_callbacks callbacks{ReadStream, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (int code = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); code != 0) {
        why = Reason(code);
        return std::nullopt;
    }
    std::unique_ptr<OggVorbis_File, FileCloser> open(&file);
    const vorbis_info* info = ov_info(&file, -1);
    VorbisSound sound{info->channels, static_cast<int>(info->rate), {}};
    if ((sound.channels != 1 && sound.channels != 2) || info->rate <= 0 || info->rate > 192000) {
        why = fmt::format("{} channels at {} Hz (mono or stereo up to 192000 Hz only)", info->channels,
                          info->rate);
        return std::nullopt;
    }
    // Counts both channels: 48000 Hz stereo allows 600 * 48000 * 2 = 57,600,000 samples. The
    // checks above keep the product at 230,400,000 or less, which fits a 32-bit `long`.
    const size_t maxSamples = static_cast<size_t>(maxSeconds * info->rate * sound.channels);
    char buffer[4096];
    for (;;) {
        int link = 0;
        // Asks for signed 2-byte samples in the machine's own byte order, so they can be copied
        // straight into `int16_t`. The result counts bytes: a full buffer of 4096 holds 2048
        // samples.
        long read = ov_read(&file, buffer, sizeof buffer, bigEndian, 2, 1, &link);
        if (read == 0) return sound;
        if (read < 0) {
            why = Reason(read);
            return std::nullopt;
        }
        // A chained stream reads its next link's header into the same record.
        const vorbis_info* now = ov_info(&file, -1);
        if (now->channels != sound.channels || now->rate != sound.frequency) {
            why = "the stream changes its channels or rate midway";
            return std::nullopt;
        }
        // Tested before the vector grows, so the limit also bounds the memory used.
        if (sound.samples.size() + static_cast<size_t>(read) / 2 > maxSamples) {
            why = fmt::format("longer than {} seconds", maxSeconds);
            return std::nullopt;
        }
        const size_t had = sound.samples.size();
        sound.samples.resize(had + static_cast<size_t>(read) / 2);
        std::memcpy(sound.samples.data() + had, buffer, static_cast<size_t>(read) / 2 * 2);
    }
}

}  // namespace hh
