/*
 * Enters the waking service in the shared Instance slot through RegisterInstance.
 */
#include "framework/UIService.h"

#include "framework/InstanceSlot.h"

void UIService::Awake() {
    RegisterInstance(Instance, *this);
}
