// Feeds arbitrary bytes to the project settings loader as content/project.json.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/content/ProjectSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("ProjectSettingsFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteContent("project.json", data, size);
    hh::ProjectSettings::Load("project.json");
    return 0;
}
