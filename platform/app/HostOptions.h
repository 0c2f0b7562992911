#pragma once

#include <optional>
#include <string>

namespace hh {

// The command line of the game.
struct HostOptions {
    bool headless = false;
    long long frames = -1;  // -1: until the window closes or the bot stops (headless: a few seconds)
    bool autoplay = false;
    int loops = 0;           // full loops through the levels before the game stops; 0: no limit
    std::string recordPath;  // where to write the run's input
    std::string replayPath;  // a recorded run to feed back in place of the devices
    int level = 0;           // 0: the stored progress decides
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
    bool stats = false;         // frame statistics once a second
    std::optional<unsigned long long> generateSeed;  // write one generated house to `outDir` and exit
    int difficulty = 1;
    std::string housePath;   // a level file to play as the next level
    float proveSeconds = 0;  // > 0: report the first round on standard output and stop, at most this long

    // Parses argv; on --help or an error prints and returns the exit code to use.
    std::optional<int> Parse(int argc, char** argv);
};

}  // namespace hh
