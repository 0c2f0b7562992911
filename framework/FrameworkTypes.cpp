/*
 * Enters the framework's component types in the registry, each under a string equal to its class
 * name. Types with a Describe of their own, such as GameFlowService, and types without one, such
 * as PlayerService, are added in the same way.
 */
#include "framework/FrameworkTypes.h"

#include "framework/BrovintelPersistentRoot.h"
#include "framework/BrovintelSdkEvents.h"
#include "framework/ComponentX.h"
#include "framework/FirstRunSettings.h"
#include "framework/FxService.h"
#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameSettings.h"
#include "framework/GameplayManager.h"
#include "framework/LayersMaskHandler.h"
#include "framework/LevelLoader.h"
#include "framework/LevelManager.h"
#include "framework/LevelSelectorUI.h"
#include "framework/PlayerService.h"
#include "framework/RoundCollectables.h"
#include "framework/SaveData.h"
#include "framework/Utils.h"
#include "framework/VfxManager.h"
#include "platform/core/TypeRegistry.h"

// The strings are separate from the C++ identifiers, so renaming a class leaves its registered
// name as it was until the string is edited too. A derived type gets its own entry:
// LevelSelectorUI is added beside its base ComponentX.
void RegisterFrameworkTypes(hh::TypeRegistry& registry) {
    registry.Add<GameFlowService>("GameFlowService");
    registry.Add<PlayerService>("PlayerService");
    registry.Add<FxService>("FxService");
    registry.Add<VfxManager>("VfxManager");
    registry.Add<GameSettings>("GameSettings");
    registry.Add<BrovintelPersistentRoot>("BrovintelPersistentRoot");
    registry.Add<BrovintelSdkEvents>("BrovintelSdkEvents");
    registry.Add<SaveData>("SaveData");
    registry.Add<Utils>("Utils");
    registry.Add<ComponentX>("ComponentX");
    registry.Add<GameEvents>("GameEvents");
    registry.Add<RoundCollectables>("RoundCollectables");
    registry.Add<GameplayManager>("GameplayManager");
    registry.Add<LevelSelectorUI>("LevelSelectorUI");
    registry.Add<FirstRunSettings>("FirstRunSettings");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<LevelLoader>("LevelLoader");
    registry.Add<LayersMaskHandler>("LayersMaskHandler");
}
