/*
 * Program entry: gathers the game's callbacks and progress lists into one definition and hands
 * control to the host, whose result is the exit code.
 */
#include <filesystem>

#include "game/BuildList.h"
#include "game/ContentCheck.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "housegen/HouseProof.h"
#include "platform/app/Host.h"

int main(int argc, char** argv) {
    hh::GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = ConfigureGame;
    game.progressKeys = ProgressKeys();
    game.progressFiles = ProgressFiles();
    game.finish = FinishGame;
    game.checkContent = ContentCheck::Run;
    game.generate = GenerateHouse;
    // Linux's link to the running binary; the call throws if it cannot be read.
    HouseProof::gameExecutable = std::filesystem::read_symlink("/proc/self/exe").string();
    hh::Host host;
    return host.Run(argc, argv, game);
}
