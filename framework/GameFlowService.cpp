/*
 * Claims the shared slot through which GameplayManager reaches the round events and
 * BrovintelSdkEvents checks that the flow service exists; the three references are exposed by
 * field name.
 */
#include "framework/GameFlowService.h"

#include "framework/GameEvents.h"
#include "framework/InstanceSlot.h"
#include "framework/LayersMaskHandler.h"
#include "framework/RoundCollectables.h"

void GameFlowService::Awake() {
    RegisterInstance(Instance, *this);
}

void GameFlowService::Describe(hh::TypeBuilder<GameFlowService>& type) {
    type.Field("gameEvents", &GameFlowService::gameEvents)
        .Field("roundCollectables", &GameFlowService::roundCollectables)
        .Field("layersMaskHandler", &GameFlowService::layersMaskHandler);
}
