/*
 * Enters the player components in the registry, each under a string equal to its class name.
 */
#include "player/PlayerTypes.h"

#include "platform/core/TypeRegistry.h"
#include "player/JoystickData.h"
#include "player/JoystickInput.h"
#include "player/PlacementCell.h"
#include "player/PlacementItem.h"
#include "player/Player.h"
#include "player/PlayerAnim.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerBrain.h"
#include "player/PlayerData.h"
#include "player/PlayerInput.h"
#include "player/PlayerMove.h"
#include "player/PlayerThrowInput.h"

// Scene data names a component's type by string, so a string changed here no longer matches the
// scenes that use it.
void RegisterPlayerTypes(hh::TypeRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<PlayerData>("PlayerData");
    registry.Add<PlayerMove>("PlayerMove");
    registry.Add<JoystickData>("JoystickData");
    registry.Add<JoystickInput>("JoystickInput");
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<PlayerAnimation>("PlayerAnimation");
    // This type and PlacementItem have pure virtual methods, so neither can be created itself; the
    // grid mode's classes derive from them.
    registry.Add<PlacementCell>("PlacementCell");
    registry.Add<PlacementItem>("PlacementItem");
    registry.Add<PlayerBrain>("PlayerBrain");
    registry.Add<PlayerAnim>("PlayerAnim");
    registry.Add<PlayerThrowInput>("PlayerThrowInput");
}
