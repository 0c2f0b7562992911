#include <fmt/format.h>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "framework/PrefKeys.h"
#include "game/BuildList.h"
#include "game/ContentCheck.h"
#include "game/GameTypes.h"
#include "platform/app/Host.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

hh::Ref<AutoplayRun> run;

// `--level K` plays level K: the stored progress becomes "K - 1 won", as if the player got there.
// The bot and replays have their rounds followed; a headless bot with no limit plays one loop.
void Configure(hh::Engine& engine, const hh::HostOptions& options) {
    if (options.level > 0) hh::PlayerPrefs::SetInt(PrefKeys::LEVEL, options.level - 1);
    const bool replaying = !options.replayPath.empty();
    if (!options.autoplay && !replaying) return;
    AutoplayRun& started = AutoplayRun::Start(engine);
    started.prefix = replaying ? "replay" : "autoplay";
    started.loops = options.loops;
    if (!replaying && options.headless && options.loops == 0 && options.frames < 0) started.loops = 1;
    started.progress = options.headless;
    run = started;
    if (!replaying) AutoplayBot::AttachOnLoad(engine);
}

void Finish(hh::Engine&) {
    if (run) hh::Debug::Log("{}", run->Summary());
}

}  // namespace

int main(int argc, char** argv) {
    hh::GameDefinition game;
    game.registerTypes = RegisterGameTypes;
    game.buildList = BuildList;
    game.configure = Configure;
    game.progressKeys = {PrefKeys::LEVEL, PrefKeys::LOOPNUM};
    game.finish = Finish;
    game.checkContent = ContentCheck::Run;
    hh::Host host;
    return host.Run(argc, argv, game);
}
