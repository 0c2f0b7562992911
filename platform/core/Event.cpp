/*
 * Logs a listener's exception, which keeps Log.h out of the Event template's header.
 */
#include "platform/core/Event.h"

#include "platform/core/Log.h"

namespace hh {

void ReportListenerFailure(const std::exception& error) {
    Debug::LogError("Event listener: {}", error.what());
}

}  // namespace hh
