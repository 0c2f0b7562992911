/*
 * Claims the shared slot that makes the player's input reachable through Instance.
 */
#include "framework/PlayerService.h"

#include "framework/InstanceSlot.h"

void PlayerService::Awake() {
    RegisterInstance(Instance, *this);
}
