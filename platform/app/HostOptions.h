#pragma once

#include <optional>
#include <string>

namespace hh {

// The command line of the game.
struct HostOptions {
    bool headless = false;
    long long frames = -1;  // -1: until the window closes (headless: a few seconds)
    bool autoplay = false;
    int level = 0;  // 0: the stored progress decides
    std::string dataDir;
    int screenshotEvery = 0;
    int screenshotScale = 1;  // screenshots at this multiple of the screen size
    std::string outDir;
    std::optional<unsigned long long> seed;
    int width = 540;
    int height = 960;
    bool mute = false;
    bool gizmos = false;        // debug drawing of the components' gizmos
    bool inspector = false;     // the developer overlay open from the start
    std::string inspectorPick;  // the object it selects once one of that name exists
    bool checkContent = false;  // check the content instead of playing
    bool verbose = false;       // log lines a player does not need (the scene trees on exit)

    // Parses argv; on --help or an error prints and returns the exit code to use.
    std::optional<int> Parse(int argc, char** argv);
};

}  // namespace hh
