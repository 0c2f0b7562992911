#include "framework/GameFlowService.h"

#include "framework/InstanceSlot.h"

void GameFlowService::Awake() {
    RegisterInstance(Instance, *this);
}
