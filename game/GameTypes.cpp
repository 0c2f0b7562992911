#include "game/GameTypes.h"

#include "analytics/AnalyticsTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/TypeRegistry.h"
#include "ui/UiTypes.h"

void RegisterGameTypes() {
    hh::RegisterEngineTypes();
    RegisterFrameworkTypes(hh::TypeRegistry::Global());
    RegisterUiTypes(hh::TypeRegistry::Global());
    RegisterAnalyticsTypes(hh::TypeRegistry::Global());
}
