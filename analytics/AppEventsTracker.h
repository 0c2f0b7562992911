#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

// Starts the app-events service and reports an app activation each time the app comes back to
// the foreground, waiting for the service to be ready when it is still initialising.
class AppEventsTracker : public hh::Behaviour {
public:
    static inline hh::Ref<AppEventsTracker> instance;

    // This component has asked the service to initialise.
    bool initCalled = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void Describe(hh::TypeBuilder<AppEventsTracker>& type);

private:
    void InitOnce();
    hh::Routine ActivateEvent();
};
