// Feeds arbitrary bytes to the model loader as a file of content/models.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/render/ModelLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("ModelFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("models/Fuzz.json", data, size);
    std::string why;
    hh::LoadModel("models/Fuzz.json", why);
    return 0;
}
