// Feeds arbitrary bytes to the sound decoder: WAV through SDL, Ogg Vorbis through libvorbisfile.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("AudioDecodeFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hh::AudioClip::Decode("Fuzz", fuzz::Bytes(data, size));
    return 0;
}
