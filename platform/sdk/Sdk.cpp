/*
 * Holds one analytics and one app-events backend per engine, reached through static calls that
 * look up the engine's Sdk system and throw if it has none.
 */
#include "platform/sdk/Sdk.h"

#include <stdexcept>

#include "platform/sdk/LocalSdks.h"

namespace hh {

Sdk::Sdk() : analytics(std::make_unique<LocalAnalytics>()), appEvents(std::make_unique<LocalAppEvents>()) {}

Sdk& Sdk::Get() {
    Sdk* sdk = Engine::Get().GetSystem<Sdk>();
    if (!sdk) throw std::logic_error("the engine has no SDK services");
    return *sdk;
}

AnalyticsSdk& Sdk::Analytics() {
    return *Get().analytics;
}

AppEventsSdk& Sdk::AppEvents() {
    return *Get().appEvents;
}

void Sdk::SetAnalytics(std::unique_ptr<AnalyticsSdk> backend) {
    // The old backend is destroyed here, so references obtained from Analytics() earlier become
    // invalid.
    Get().analytics = std::move(backend);
}

void Sdk::SetAppEvents(std::unique_ptr<AppEventsSdk> backend) {
    Get().appEvents = std::move(backend);
}

}  // namespace hh
