/*
 * Fills the global type registry, first with the engine's types and then with those of the game's
 * folders. Main hands this function to the host as the game's type registration. Each folder lists
 * its own types in its own function, so a new component belongs there, while a new folder needs
 * its include and its call added here.
 */
#include "game/GameTypes.h"

#include "analytics/AnalyticsTypes.h"
#include "audio/AudioGameTypes.h"
#include "autoplay/AutoplayTypes.h"
#include "camera/CameraTypes.h"
#include "debug/DebugTypes.h"
#include "enemy/EnemyTypes.h"
#include "framework/FrameworkTypes.h"
#include "grid/GridTypes.h"
#include "heist/HeistTypes.h"
#include "housegen/HousegenTypes.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/TypeRegistry.h"
#include "player/PlayerTypes.h"
#include "ui/UiTypes.h"

void RegisterGameTypes() {
    hh::RegisterEngineTypes();
    RegisterFrameworkTypes(hh::TypeRegistry::Global());
    RegisterUiTypes(hh::TypeRegistry::Global());
    RegisterAnalyticsTypes(hh::TypeRegistry::Global());
    RegisterHeistTypes(hh::TypeRegistry::Global());
    RegisterPlayerTypes(hh::TypeRegistry::Global());
    RegisterGridTypes(hh::TypeRegistry::Global());
    RegisterAudioGameTypes(hh::TypeRegistry::Global());
    RegisterDebugTypes(hh::TypeRegistry::Global());
    RegisterCameraTypes(hh::TypeRegistry::Global());
    RegisterEnemyTypes(hh::TypeRegistry::Global());
    RegisterAutoplayTypes(hh::TypeRegistry::Global());
    RegisterHousegenTypes(hh::TypeRegistry::Global());
}
