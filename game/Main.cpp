#include "game/BuildList.h"
#include "game/ContentCheck.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/app/Host.h"

int main(int argc, char** argv) {
    hh::GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = ConfigureGame;
    game.progressKeys = ProgressKeys();
    game.finish = FinishGame;
    game.checkContent = ContentCheck::Run;
    hh::Host host;
    return host.Run(argc, argv, game);
}
