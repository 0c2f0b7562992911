// Feeds arbitrary bytes to the preference store as the prefs.sqlite file it finds at start, then
// reads and writes through it as the game does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

std::filesystem::path storeFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    storeFolder = fuzz::Prepare("PrefsStoreFuzz") / "store";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh folder each time: files moved aside would pile up otherwise.
    std::filesystem::remove_all(storeFolder);
    std::filesystem::create_directories(storeFolder);
    const auto file = storeFolder / "prefs.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    hh::PlayerPrefs::Open(file.string());
    hh::PlayerPrefs::GetInt("Level");
    hh::PlayerPrefs::GetString("Name");
    hh::PlayerPrefs::SetInt("Level", hh::PlayerPrefs::GetInt("Loop") + 1);
    hh::PlayerPrefs::HasKey("Sound");
    hh::PlayerPrefs::Close();
    return 0;
}
