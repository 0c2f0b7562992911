#include "player/PlayerTypes.h"

#include "platform/core/TypeRegistry.h"
#include "player/JoystickData.h"
#include "player/JoystickInput.h"
#include "player/Player.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerData.h"
#include "player/PlayerInput.h"
#include "player/PlayerMove.h"

void RegisterPlayerTypes(hh::TypeRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<PlayerData>("PlayerData");
    registry.Add<PlayerMove>("PlayerMove");
    registry.Add<JoystickData>("JoystickData");
    registry.Add<JoystickInput>("JoystickInput");
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<PlayerAnimation>("PlayerAnimation");
}
