/*
 * Enters the autoplay components in the type registry, each under a string equal to its class
 * name.
 */
#include "autoplay/AutoplayTypes.h"

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "platform/core/TypeRegistry.h"

void RegisterAutoplayTypes(hh::TypeRegistry& registry) {
    registry.Add<AutoplayBot>("AutoplayBot");
    registry.Add<GridBot>("GridBot");
    registry.Add<HomeBot>("HomeBot");
    registry.Add<AutoplayRun>("AutoplayRun");
}
