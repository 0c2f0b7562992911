#pragma once

#include <string>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AppEventsSdk.h"

namespace hh {

// Appends one JSON line to events.jsonl in the data folder (Application::persistentDataPath).
void AppendEventLine(const std::string& jsonLine);

// The shipped analytics backend: each progression event is one line
// {"time": ISO-8601 UTC, "status": "start", "text": "Level_1 loop0"} in the events file, and one log line.
class LocalAnalytics : public AnalyticsSdk {
public:
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
};

// The shipped app-events backend: ready `framesToReady` frames after Init, as a real service
// answers later; each activation is one line {"time", "event": "ActivateApp"} and one log line.
class LocalAppEvents : public AppEventsSdk {
public:
    explicit LocalAppEvents(int framesToReady = 3) : framesToReady(framesToReady) {}

    bool IsInitialized() const override;
    void Init() override;
    void ActivateApp() override;

private:
    int framesToReady;
    long long initFrame = -1;
};

}  // namespace hh
