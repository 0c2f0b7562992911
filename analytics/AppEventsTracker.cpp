/*
 * Asks the app-events service to initialise once per component at most, from Awake or from a
 * return to the foreground, with initCalled as the guard. A return activates the app at once when
 * the service is ready; otherwise a routine waits for it.
 */
#include "analytics/AppEventsTracker.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

void AppEventsTracker::Awake() {
    if (!instance) {
        instance = this;
        hh::DontDestroyOnLoad(&gameObject());
    } else {
        // The rest still runs for this duplicate in this frame.
        hh::Destroy(&gameObject());
    }
    if (hh::Sdk::AppEvents().IsInitialized() || initCalled) return;
    InitOnce();
}

void AppEventsTracker::OnApplicationPause(bool paused) {
    hh::Debug::Log(paused ? "True" : "False");
    if (paused) return;
    if (hh::Sdk::AppEvents().IsInitialized()) {
        hh::Sdk::AppEvents().ActivateApp();
        return;
    }
    if (!initCalled) InitOnce();
    // Each return before the service is ready starts its own routine, so each can report its own
    // activation.
    StartCoroutine(ActivateEvent());
}

void AppEventsTracker::InitOnce() {
    hh::Sdk::AppEvents().Init();
    initCalled = true;
}

hh::Routine AppEventsTracker::ActivateEvent() {
    co_await hh::WaitUntil([] { return hh::Sdk::AppEvents().IsInitialized(); });
    hh::Sdk::AppEvents().ActivateApp();
}

void AppEventsTracker::Describe(hh::TypeBuilder<AppEventsTracker>& type) {
    type.Field("initCalled", &AppEventsTracker::initCalled);
}
