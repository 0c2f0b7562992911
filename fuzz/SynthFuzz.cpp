// Feeds arbitrary bytes to the sound loader as a synth description (a ".json" file of content/sounds).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("SynthFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("sounds/Fuzz.json", data, size);
    std::string why;
    hh::AudioClip::LoadAsset("sounds/Fuzz.json", why);
    return 0;
}
