#include "analytics/AnalyticsInitializer.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Sdk.h"

void AnalyticsInitializer::Awake() {
    if (instance && instance.Get() != this) hh::Destroy(instance.Get());
    instance = this;
    hh::DontDestroyOnLoad(&gameObject());
    hh::Sdk::Analytics().Initialize();
}
