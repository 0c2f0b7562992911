// Feeds arbitrary bytes to the animator controller loader as a file of content/animators.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("AnimatorControllerFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("animators/Fuzz.json", data, size);
    std::string why;
    hh::AnimatorController::LoadAsset("animators/Fuzz.json", why);
    return 0;
}
