/*
 * Adds the grid folder's component types to the registry it is given, which RegisterGameTypes
 * makes the global one. Each entry pairs a class with a string name, and a new component of this
 * folder needs both its include and its line here.
 */
#include "grid/GridTypes.h"

#include "grid/ControlWallsVisibilty.h"
#include "grid/GameGridEditor.h"
#include "grid/GridCell.h"
#include "grid/GridController.h"
#include "grid/GridGoal.h"
#include "grid/GridPoint.h"
#include "grid/ItemBase.h"
#include "grid/ItemExtraObjects.h"
#include "grid/ItemHologram.h"
#include "grid/ItemPickUpData.h"
#include "grid/ItemPlaceHolder.h"
#include "grid/ItemsTint.h"
#include "grid/NoiseManager.h"
#include "grid/NoisePlayer.h"
#include "grid/NoiseWall.h"
#include "grid/PlayerPickUp.h"
#include "grid/TriggerHouseIntrerior.h"
#include "platform/core/TypeRegistry.h"

void RegisterGridTypes(hh::TypeRegistry& registry) {
    registry.Add<GridPoint>("GridPoint");
    registry.Add<GridCell>("GridCell");
    registry.Add<GridController>("GridController");
    registry.Add<GameGridEditor>("GameGridEditor");
    registry.Add<ItemBase>("ItemBase");
    registry.Add<ItemPickUpData>("ItemPickUpData");
    registry.Add<PlayerPickUp>("PlayerPickUp");
    registry.Add<ItemExtraObjects>("ItemExtraObjects");
    registry.Add<ItemPlaceHolder>("ItemPlaceHolder");
    registry.Add<ItemsTint>("ItemsTint");
    registry.Add<ItemHologram>("ItemHologram");
    registry.Add<NoisePlayer>("NoisePlayer");
    registry.Add<NoiseWall>("NoiseWall");
    registry.Add<NoiseManager>("NoiseManager");
    // The string repeats the class's spelling exactly, as the other entries do; keep the two alike
    // when renaming either.
    registry.Add<ControlWallsVisibilty>("ControlWallsVisibilty");
    registry.Add<TriggerHouseIntrerior>("TriggerHouseIntrerior");
    registry.Add<GridGoal>("GridGoal");
}
