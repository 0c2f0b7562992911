#include "framework/GameFlowService.h"

#include "framework/GameEvents.h"
#include "framework/InstanceSlot.h"
#include "framework/LayersMaskHandler.h"

void GameFlowService::Describe(hh::TypeBuilder<GameFlowService>& type) {
    type.Field("gameEvents", &GameFlowService::gameEvents)
        .Field("layersMaskHandler", &GameFlowService::layersMaskHandler);
}

void GameFlowService::Awake() {
    RegisterInstance(Instance, *this);
}
