/*
 * Adds the three analytics components to the type registry, each under a string that equals its
 * class name.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsInitializer.h"
#include "analytics/AnalyticsTracker.h"
#include "analytics/AppEventsTracker.h"
#include "platform/core/TypeRegistry.h"

void RegisterAnalyticsTypes(hh::TypeRegistry& registry) {
    registry.Add<AnalyticsInitializer>("AnalyticsInitializer");
    registry.Add<AnalyticsTracker>("AnalyticsTracker");
    registry.Add<AppEventsTracker>("AppEventsTracker");
}
