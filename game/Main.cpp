#include "autoplay/AutoplayBot.h"
#include "autoplay/GridBot.h"
#include "framework/PrefKeys.h"
#include "game/BuildList.h"
#include "game/GameTypes.h"
#include "platform/app/Host.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// `--level K` plays level K: the stored progress becomes "K - 1 won", as if the player got there.
void Configure(hh::Engine& engine, const hh::HostOptions& options) {
    if (options.level > 0) hh::PlayerPrefs::SetInt(PrefKeys::LEVEL, options.level - 1);
    if (!options.autoplay) return;
    AutoplayBot::AttachOnLoad(engine);
    GridBot::AttachOnLoad(engine);
}

}  // namespace

int main(int argc, char** argv) {
    hh::GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = Configure;
    hh::Host host;
    return host.Run(argc, argv, game);
}
