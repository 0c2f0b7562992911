/*
 * Enters the heist components into a type registry, tying each class to a text name. Content names
 * a component by such text, so the strings are data: if a class is renamed, its string has to stay
 * as the content spells it.
 */
#include "heist/HeistTypes.h"

#include "heist/DrawLine.h"
#include "heist/FirstTimeHints.h"
#include "heist/GridBlock.h"
#include "heist/GridGenerator.h"
#include "heist/Indicator3DArrow.h"
#include "heist/IndicatorPointer.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemManager.h"
#include "heist/ItemReleasePoint.h"
#include "heist/ItemTarget.h"
#include "heist/Line.h"
#include "heist/PickupPoint.h"
#include "heist/PlayerPickupTrigger.h"
#include "heist/PlayerTaker.h"
#include "heist/Taker.h"
#include "heist/Wall.h"
#include "heist/WallSideObstacle.h"
#include "platform/core/TypeRegistry.h"

// A component class added to this folder becomes known to the given registry through a line here.
// Its fields and methods are listed elsewhere, in the static Describe of classes such as Item and
// ItemTarget.
void RegisterHeistTypes(hh::TypeRegistry& registry) {
    registry.Add<ItemData>("ItemData");
    registry.Add<Item>("Item");
    registry.Add<Wall>("Wall");
    registry.Add<ItemTarget>("ItemTarget");
    registry.Add<Line>("Line");
    registry.Add<ItemManager>("ItemManager");
    registry.Add<Taker>("Taker");
    registry.Add<PlayerTaker>("PlayerTaker");
    registry.Add<PlayerPickupTrigger>("PlayerPickupTrigger");
    registry.Add<Indicator3DArrow>("Indicator3DArrow");
    registry.Add<IndicatorPointer>("IndicatorPointer");
    registry.Add<WallSideObstacle>("WallSideObstacle");
    registry.Add<GridGenerator>("GridGenerator");
    registry.Add<GridBlock>("GridBlock");
    registry.Add<DrawLine>("DrawLine");
    registry.Add<ItemReleasePoint>("ItemReleasePoint");
    registry.Add<PickupPoint>("PickupPoint");
    registry.Add<FirstTimeHints>("FirstTimeHints");
}
