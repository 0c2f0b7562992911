#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AppEventsSdk.h"

namespace hh {

// The outside services of the running engine: the local backends unless another is installed
// (a test's recorder at the SDK boundary, a real service later).
class Sdk : public EngineSystem {
public:
    Sdk();

    static AnalyticsSdk& Analytics();
    static AppEventsSdk& AppEvents();
    static void SetAnalytics(std::unique_ptr<AnalyticsSdk> backend);
    static void SetAppEvents(std::unique_ptr<AppEventsSdk> backend);

private:
    static Sdk& Get();

    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<AppEventsSdk> appEvents;
};

}  // namespace hh
