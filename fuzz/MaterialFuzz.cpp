// Feeds arbitrary bytes to the material loader as a file of content/materials.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/render/RenderContent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("MaterialFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("materials/Fuzz.json", data, size);
    std::string why;
    hh::LoadMaterial("materials/Fuzz.json", why);
    return 0;
}
