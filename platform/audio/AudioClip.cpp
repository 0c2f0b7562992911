/*
 * Makes 16-bit clips by decoding WAV or Ogg Vorbis bytes, or by computing a tone from a JSON
 * description. The asset store's loader hands a failure back as text in `why`, while loading by
 * path or from memory uses the same decoders and logs that text itself. The decoders and the
 * synthesiser finish in Create, which checks the layout and trims the samples to whole frames.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/audio/VorbisDecoder.h"
#include "platform/content/Content.h"
#include "platform/content/PlainReader.h"
#include "platform/core/Log.h"

namespace hh {

namespace {

// Limits of a synth description: longer or finer sounds are a mistake in the file, not a sound.
constexpr float MaxSynthSeconds = 30;
constexpr int MinSynthRate = 8000;
constexpr int MaxSynthRate = 96000;
constexpr float MaxSynthPitch = 20000;

// Both ends are included. NaN fails both comparisons, so it counts as out of range.
bool InRange(float value, float min, float max) {
    return value >= min && value <= max;
}

// The field table is built on the first call and shared by later ones; its names are the keys a
// synth description may use.
const RecordInfo& SynthFields() {
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<AudioClip::Synth>(built)
            .Field("waveform", &AudioClip::Synth::waveform)
            .Field("frequency", &AudioClip::Synth::frequency)
            .Field("endFrequency", &AudioClip::Synth::endFrequency)
            .Field("duration", &AudioClip::Synth::duration)
            .Field("volume", &AudioClip::Synth::volume)
            .Field("attack", &AudioClip::Synth::attack)
            .Field("release", &AudioClip::Synth::release)
            .Field("frequencyHz", &AudioClip::Synth::frequencyHz);
        return built;
    }();
    return info;
}

// A synth description: {"waveform": "Sine", "frequency": 660, ...}; "endFrequency" defaults to
// "frequency", so a steady tone names one pitch.
std::shared_ptr<Asset> LoadSynth(const std::string& contentPath, const std::string& text, std::string& why) {
    auto document = Content::ParseJson(text, why);
    if (!document) return nullptr;
    if (!document->is_object()) {
        why = "expected an object of synth fields";
        return nullptr;
    }
    AudioClip::Synth synth;
    PlainReader reader(contentPath);
    ReadFields(SynthFields().fields, "synth", &synth, *document, reader, "");
    // Must follow ReadFields, which fills in the pitch. Without this, a description with only
    // "frequency": 660 would slide down to the struct's default of 440.
    if (!document->contains("endFrequency")) synth.endFrequency = synth.frequency;
    // Written as a negated range so that a NaN duration is refused too. The limits also bound the
    // memory: 30 s at 96000 Hz is 2,880,000 samples.
    if (!(synth.duration > 0 && synth.duration <= MaxSynthSeconds) || synth.frequencyHz < MinSynthRate ||
        synth.frequencyHz > MaxSynthRate) {
        why = fmt::format("expected a duration above 0 and up to {} s and a rate of {} to {} Hz",
                          MaxSynthSeconds, MinSynthRate, MaxSynthRate);
        return nullptr;
    }
    if (!InRange(synth.frequency, 0, MaxSynthPitch) || !InRange(synth.endFrequency, 0, MaxSynthPitch) ||
        !InRange(synth.attack, 0, MaxSynthSeconds) || !InRange(synth.release, 0, MaxSynthSeconds)) {
        why = fmt::format("expected frequencies from 0 to {} Hz and an attack and release from 0 to {} s",
                          MaxSynthPitch, MaxSynthSeconds);
        return nullptr;
    }
    // Volume is the one field pulled into range instead of refusing the file: 1.5 plays as 1.
    synth.volume = std::clamp(synth.volume, 0.0f, 1.0f);
    return AudioClip::Synthesise(std::filesystem::path(contentPath).stem().string(), synth);
}

// For callers that have no `why` to fill: the reason goes to the log, and the null can be returned
// directly.
std::shared_ptr<AudioClip> Fail(std::string_view name, std::string_view reason) {
    Debug::LogError("AudioClip '{}': {}", name, reason);
    return nullptr;
}

// The silent counterpart of Fail: the reason goes to the caller, who decides whether to log it.
std::shared_ptr<AudioClip> Unreadable(std::string& why, std::string reason) {
    why = std::move(reason);
    return nullptr;
}

// Starts at the highest byte and shifts the lower ones in. The cast to unsigned char matters:
// where char is signed, a byte such as 0x80 would otherwise extend its sign over the upper bits.
// The caller ensures four bytes exist at `at`.
uint32_t ReadLe32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

void WriteLe32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The file with no chunk claiming more bytes than follow it. SDL allocates what a chunk claims
// before reading it: a 200-byte file claiming 4 GB of samples would reserve 4 GB, where a cut-off
// recording only holds what is there.
std::string WithChunksInBounds(std::string_view file) {
    std::string bytes(file);
    // The RIFF header takes 12 bytes. Anything shorter has no chunk to correct, and under 8 bytes
    // the subtraction below would wrap around.
    if (bytes.size() < 12) return bytes;
    // The RIFF size does not count its own 8-byte tag and length, hence the 8 taken off.
    WriteLe32(bytes, 4, std::min<uint32_t>(ReadLe32(bytes, 4), static_cast<uint32_t>(bytes.size() - 8)));
    // The condition guarantees a whole chunk header, so the length can be read and `left` cannot
    // wrap below zero.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t left = bytes.size() - at - 8;
        const uint32_t claimed = ReadLe32(bytes, at + 4);
        // In a 200-byte file whose data chunk starts at 36, 156 bytes are left, so a claim of 4 GB
        // becomes 156. Such a chunk reaches the end of the file, so nothing follows it.
        if (claimed > left) {
            WriteLe32(bytes, at + 4, static_cast<uint32_t>(left));
            break;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of 5 bytes
        // moves the position on by 14.
        at += 8 + claimed + (claimed & 1);
    }
    return bytes;
}

// Converts the samples to signed 16-bit in native byte order and keeps the file's channels and
// rate.
std::shared_ptr<AudioClip> DecodeWav(std::string name, std::string_view file, std::string& why) {
    const std::string bytes = WithChunksInBounds(file);
    // SDL reads from this memory without copying it, so `bytes` must outlive the load.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure as well. The sample data is SDL's own and is
    // released with SDL_FreeWAV on both paths below.
    if (!SDL_LoadWAV_RW(stream, 1, &wavFormat, &data, &length)) return Unreadable(why, SDL_GetError());
    SDL_AudioCVT convert;
    // Negative means the format cannot be converted, 0 that the samples already fit, and positive
    // that SDL_ConvertAudio has to run.
    int needed = SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                   AUDIO_S16SYS, wavFormat.channels, wavFormat.freq);
    if (needed < 0) {
        SDL_FreeWAV(data);
        return Unreadable(why, SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input, not just for the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(convert.len_mult, 1));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (needed > 0 && SDL_ConvertAudio(&convert) < 0) return Unreadable(why, SDL_GetError());
    int bytesOut = needed > 0 ? convert.len_cvt : static_cast<int>(length);
    // The division drops an odd last byte, and the copy below is sized from the samples so that it
    // cannot run past them.
    std::vector<int16_t> samples(static_cast<size_t>(bytesOut) / sizeof(int16_t));
    std::copy_n(buffer.data(), samples.size() * sizeof(int16_t), reinterpret_cast<Uint8*>(samples.data()));
    return AudioClip::Create(std::move(name), std::move(samples), wavFormat.channels, wavFormat.freq);
}

std::shared_ptr<AudioClip> DecodeOgg(std::string name, std::string_view bytes, std::string& why) {
    std::optional<VorbisSound> sound = DecodeVorbis(bytes, why);
    if (!sound) return nullptr;
    return AudioClip::Create(std::move(name), std::move(sound->samples), sound->channels, sound->frequency);
}

// WAV or Ogg Vorbis by their contents; null with the reason in `why`.
std::shared_ptr<AudioClip> DecodeBytes(std::string name, std::string_view bytes, std::string& why) {
    if (bytes.starts_with("RIFF")) return DecodeWav(std::move(name), bytes, why);
    if (bytes.starts_with("OggS")) return DecodeOgg(std::move(name), bytes, why);
    return Unreadable(why, "neither WAV nor Ogg Vorbis");
}

// `phase` counts cycles, not radians, and only its fraction matters: 3.25 is a quarter of the way
// through a cycle. The triangle gives -1 at 0, 0 at 0.25 and 1 at 0.5. Noise ignores the phase, so
// pitch has no effect on it; its state lives with the caller and advances on each noise sample.
float Wave(AudioClip::Waveform waveform, double phase, uint32_t& noise) {
    double cycle = phase - std::floor(phase);
    switch (waveform) {
        case AudioClip::Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
        case AudioClip::Waveform::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case AudioClip::Waveform::Triangle:
            return static_cast<float>(1 - 4 * std::abs(cycle - 0.5));
        case AudioClip::Waveform::Saw:
            return static_cast<float>(2 * cycle - 1);
        case AudioClip::Waveform::Noise:
            // A fixed generator keeps shipped sounds the same on every load and leaves the game's
            // random sequence alone.
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly; divided by 2^23 and lowered by 1 they run
            // from -1 to just below 1.
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

}  // namespace

float AudioClip::Length() const {
    return frequency > 0 ? static_cast<float>(SampleFrames()) / static_cast<float>(frequency) : 0;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency) {
    // Comes before the trimming below, which divides by the channel count.
    if (channels != 1 && channels != 2)
        return Fail(name, fmt::format("{} channels (mono or stereo only)", channels));
    if (frequency <= 0) return Fail(name, fmt::format("sample rate {}", frequency));
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples = std::move(samples);
    // Drops an incomplete last frame: 5 stereo samples become 4, so left and right stay paired.
    clip->samples.resize(clip->samples.size() - clip->samples.size() % channels);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path, "file not found");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto clip = Decode(path, bytes);
    if (clip) clip->path = path;
    return clip;
}

// Only the ".json" ending is taken from the name; other files are told apart by their first bytes.
// The clip is named after the file without folder or extension.
std::shared_ptr<Asset> AudioClip::LoadAsset(const std::string& contentPath, std::string& why) {
    std::string bytes;
    if (!Content::ReadText(contentPath, bytes, why)) return nullptr;
    if (contentPath.ends_with(".json")) return LoadSynth(contentPath, bytes, why);
    return DecodeBytes(std::filesystem::path(contentPath).stem().string(), bytes, why);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes) {
    std::string why;
    // `name` is copied here, not moved, because the failure line below still needs it.
    auto clip = DecodeBytes(name, bytes, why);
    return clip ? clip : Fail(name, why);
}

std::shared_ptr<AudioClip> AudioClip::Synthesise(std::string name, const Synth& synth) {
    if (synth.frequencyHz <= 0 || !(synth.duration >= 0))
        return Fail(name, "synth needs a rate and a duration");
    // Rounded to the nearest frame: 0.2 s at 44100 Hz is 8820 frames. A duration of 0 gives an
    // empty clip.
    const int frames = static_cast<int>(std::lround(synth.duration * static_cast<float>(synth.frequencyHz)));
    const double rate = synth.frequencyHz;
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    double phase = 0;
    uint32_t noise = 22222;
    for (int i = 0; i < frames; ++i) {
        double t = i / rate;
        // Runs from 0 on the first frame to 1 on the last, so the sweep ends on endFrequency. A
        // single frame would divide 0 by 0.
        double along = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0;
        double hz = synth.frequency + (synth.endFrequency - synth.frequency) * along;
        double envelope = 1;
        // The lower of the two ramps wins, so a sound shorter than attack plus release never
        // reaches its peak. With an attack of 0.005 s, the level at 0.0025 s is half. A ramp of 0
        // is skipped, which avoids dividing by zero.
        if (synth.attack > 0) envelope = std::min(envelope, t / synth.attack);
        if (synth.release > 0) envelope = std::min(envelope, (synth.duration - t) / synth.release);
        float value =
            Wave(synth.waveform, phase, noise) * synth.volume * static_cast<float>(std::max(envelope, 0.0));
        // Volume is not limited for direct callers, so the clamp keeps a loud value from
        // overflowing 16 bits.
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
        // Adding up the phase keeps the wave continuous while the pitch changes; computing it as
        // time times the current pitch would bend the sweep. At 441 Hz and 44100 frames a second,
        // each frame adds 0.01 cycle.
        phase += hz / rate;
    }
    return Create(std::move(name), std::move(samples), 1, synth.frequencyHz);
}

}  // namespace hh
