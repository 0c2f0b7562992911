// Feeds arbitrary bytes to the input recording reader (the files of --replay).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/input/InputRecording.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare("InputRecordingFuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hh::InputRecording::Parse(fuzz::Bytes(data, size), "Fuzz.json");
    return 0;
}
