/*
 * Turns the command line into the fields of HostOptions with CLI11. Options are bound to fields or
 * locals before parsing, so one that is left out keeps its default. The window size, the two seeds
 * and the inspector switch need a second step once parsing has succeeded, because the text or the
 * mere presence of the option has to be interpreted first.
 */
#include "platform/app/HostOptions.h"

#include <CLI/CLI.hpp>

namespace hh {

std::optional<int> HostOptions::Parse(int argc, char** argv) {
    CLI::App app{"homeheist: carry the furniture out from under the homeowner's nose"};
    // Built from the current width and height, so without --size the scan after parsing gives the
    // same numbers back: 540x960 by default.
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    unsigned long long seedValue = 0;
    app.add_flag("--headless", headless, "Render offscreen, with no window");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_flag("--autoplay", autoplay, "Let the bot play");
    app.add_option("--loops", loops, "Stop after this many full loops through the levels")
        ->check(CLI::NonNegativeNumber);
    auto* record = app.add_option("--record", recordPath, "Write every input event of the run to this file");
    app.add_option("--replay", replayPath, "Feed back the input recorded in this file")->excludes(record);
    app.add_option("--level", level, "Start at this level (from 1)")->check(CLI::NonNegativeNumber);
    app.add_option("--data", dataDir, "Folder of the preference store, the events file and screenshots");
    app.add_option("--screenshot-every", screenshotEvery, "Write a screenshot every N frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot-scale", screenshotScale, "Screenshots at this multiple of the screen size")
        ->check(CLI::Range(1, 8));
    app.add_option("--out", outDir, "Folder of the screenshots (default: the data folder)");
    auto* seedOption = app.add_option("--seed", seedValue, "Seed of the random numbers");
    // Runs inside parse, so "540x0" or "wide" ends as a parse error and the scan after parsing can
    // count on two positive numbers.
    app.add_option("--size", size, "Window size, WxH")->check([](const std::string& value) {
        int w = 0, h = 0;
        return std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0
                   ? std::string()
                   : std::string("expected WxH");
    });
    app.add_flag("--mute", mute, "No sound");
    app.add_flag("--gizmos", gizmos, "Show the components' debug drawing");
    // The name may be left out, so the text alone cannot show whether the option was given; its
    // count does.
    auto* inspectorOption = app.add_option("--inspector", inspectorPick,
                                           "Open the inspector (F1), selecting the object of this name")
                                ->expected(0, 1);
    app.add_flag("--check-content", checkContent,
                 "Load every scene, level and prefab, check them and exit (1 on any error line)");
    app.add_flag("--verbose", verbose,
                 "Also log what a player does not need, such as the scene trees on exit");
    app.add_flag("--stats", stats,
                 "Log frame statistics once a second: time per phase, draw calls, allocations");
    unsigned long long generateValue = 0;
    auto* generateOption = app.add_option("--generate", generateValue,
                                          "Write the house of this seed to --out (a file) and exit");
    app.add_option("--difficulty", difficulty, "Difficulty of the generated house, from 1")
        ->check(CLI::Range(1, 99));
    app.add_option("--house", housePath, "Play this level file as the next level");
    app.add_option("--prove", proveSeconds,
                   "Report how the first round ends on standard output and stop, after at most this many "
                   "simulated seconds")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help through the same exception as errors; exit prints the message and
        // returns 0 for help, nonzero for an error.
        return app.exit(error);
    }
    std::sscanf(size.c_str(), "%dx%d", &width, &height);
    // Assigned only when the option was given, so --seed 0 stays distinct from no seed at all.
    if (seedOption->count() > 0) seed = seedValue;
    if (generateOption->count() > 0) generateSeed = generateValue;
    inspector = inspectorOption->count() > 0;
    return std::nullopt;
}

}  // namespace hh
