#include "autoplay/AutoplayTypes.h"

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "platform/core/TypeRegistry.h"

void RegisterAutoplayTypes(hh::TypeRegistry& registry) {
    registry.Add<AutoplayBot>("AutoplayBot");
    registry.Add<GridBot>("GridBot");
    registry.Add<AutoplayRun>("AutoplayRun");
}
