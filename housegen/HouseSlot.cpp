#include "housegen/HouseSlot.h"

#include <algorithm>
#include <fstream>

#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

int HouseSlot::Next(int levels) {
    // Read from the store itself: the host asks before any scene holds the game's save data.
    int loop = hh::PlayerPrefs::GetInt(PrefKeys::LOOPNUM);
    return Of(loop, LevelManager::LevelAfter(hh::PlayerPrefs::GetInt(PrefKeys::LEVEL), levels));
}

int HouseSlot::DifficultyOf(int loop) {
    return std::max(1, loop);
}

unsigned long long HouseSlot::SeedFor(int slot, int attempt) {
    // Kept below 2^31: the seed is stored as a preference, a 32-bit integer.
    return (static_cast<unsigned long long>(slot) * 7919ull +
            static_cast<unsigned long long>(attempt) * 104729ull) %
           2147483647ull;
}

std::filesystem::path HouseSlot::File() {
    return std::filesystem::path(hh::Application::persistentDataPath) / HOUSE_FILE;
}

bool HouseSlot::Waiting(int slot) {
    return slot > 0 && hh::PlayerPrefs::GetInt(HOUSE_SLOT) == slot;
}

bool HouseSlot::Keep(int slot, unsigned long long seed, int difficulty, const std::string& text,
                     int request) {
    std::filesystem::path file = File();
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            hh::Debug::LogError("HouseSlot.Keep: {} could not be written; the house is not kept",
                                partial.string());
            return false;
        }
    }
    // Whole or not at all: a kill while writing leaves the last house in place.
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        hh::Debug::LogError("HouseSlot.Keep: {} could not be replaced: {}; the house is not kept",
                            file.string(), error.message());
        return false;
    }
    // In one write: a kill leaves the keys of the old house or of the new one, never a mix (a
    // random house waiting as the level's own, which the level selector would not forget).
    hh::PlayerPrefs::SetInts({{HOUSE_SEED, static_cast<int>(seed)},
                              {HOUSE_DIFFICULTY, difficulty},
                              {HOUSE_REQUEST, request},
                              {HOUSE_SLOT, slot}});
    return true;
}
