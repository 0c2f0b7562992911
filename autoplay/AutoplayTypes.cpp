#include "autoplay/AutoplayTypes.h"

#include "autoplay/AutoplayBot.h"
<<<<<<< HEAD
#include "autoplay/GridBot.h"
=======
#include "autoplay/AutoplayRun.h"
>>>>>>> autoplay
#include "platform/core/TypeRegistry.h"

void RegisterAutoplayTypes(hh::TypeRegistry& registry) {
    registry.Add<AutoplayBot>("AutoplayBot");
<<<<<<< HEAD
    registry.Add<GridBot>("GridBot");
=======
    registry.Add<AutoplayRun>("AutoplayRun");
>>>>>>> autoplay
}
