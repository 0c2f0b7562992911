/*
 * Applies the application-wide frame settings once the slot is claimed; a duplicate skips them.
 */
#include "framework/GameSettings.h"

#include "framework/InstanceSlot.h"
#include "platform/core/Application.h"

void GameSettings::Awake() {
    if (!RegisterInstance(Instance, *this)) return;
    hh::Application::targetFrameRate = 60;
    hh::Application::vSyncCount = 0;
}
