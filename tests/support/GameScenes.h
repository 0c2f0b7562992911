#pragma once

#include <fmt/format.h>

#include <string>

namespace hh::test {

// A game scene holding `levels` empty levels "Level_1"..., the services and, optionally, the tracker.
inline std::string GameSceneJson(int levels, bool tracker = true) {
    std::string refs, objects;
    for (int k = 1; k <= levels; ++k) {
        refs += fmt::format("{}\"#l{}\"", k > 1 ? ", " : "", k);
        objects += fmt::format(R"(, {{"name": "Level_{0}", "id": "l{0}"}})", k);
    }
    return fmt::format(
        R"({{"objects": [
        {{"name": "GameFlowService", "components": [{{"type": "GameFlowService"}}]}},
        {}
        {{"name": "LevelManager", "components": [{{"type": "LevelManager", "levels": [{}]}}]}}{}]}})",
        tracker ? R"({"name": "AnalyticsTracker", "components": [{"type": "AnalyticsTracker"}]},)" : "", refs,
        objects);
}

// A first scene with the persistent root and the level loader.
inline std::string BootSceneJson(bool manualLoad, bool loadInOneScene, int levelsCount = 5) {
    return fmt::format(R"({{"objects": [{{"name": "BrovintelPersistentRoot", "components": [
        {{"type": "BrovintelPersistentRoot"}},
        {{"type": "LevelLoader", "manualLoad": {}, "loadInOneScene": {}, "levelsCount": {}}}]}}]}})",
                       manualLoad, loadInOneScene, levelsCount);
}

}  // namespace hh::test
