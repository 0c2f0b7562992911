// Feeds arbitrary bytes to the mixer loader as a file of content/mixers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioMixer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("MixerFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("mixers/Fuzz.json", data, size);
    std::string why;
    hh::AudioMixer::LoadAsset("mixers/Fuzz.json", why);
    return 0;
}
