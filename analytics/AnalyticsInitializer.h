#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Starts the analytics service; the newest initializer survives scene loads.
class AnalyticsInitializer : public hh::Behaviour {
public:
    static inline hh::Ref<AnalyticsInitializer> instance;

    // Replaces an older initializer (and its object when that held nothing else), keeps its own
    // object across loads and initialises the service.
    void Awake() override;
};
