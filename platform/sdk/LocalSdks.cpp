/*
 * Implements the local analytics and app-events backends, which write to a file instead of calling
 * a service. Both build a JSON object stamped with UtcNow(), pass it to AppendEventLine and then
 * write a log line. App events also imitate a delayed start by counting frames, so Init must come
 * some frames before ActivateApp has effect.
 */
#include "platform/sdk/LocalSdks.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hh {

namespace {

std::string UtcNow() {
    // The count since the epoch modulo 1000 is the fraction that whole-second time_t drops: 1500
    // ms prints as second 01 followed by .500.
    auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    auto millis = now.time_since_epoch().count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       millis);
}

}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

void AppendEventLine(const std::string& jsonLine) {
    std::filesystem::path file = std::filesystem::path(Application::persistentDataPath) / "events.jsonl";
    // Append mode keeps earlier lines and creates a missing file, but not a missing folder.
    std::ofstream out(file, std::ios::app);
    out << jsonLine << '\n';
    // Flushing first lets the check below see a failed write that would otherwise sit in the
    // buffer.
    out.flush();
    if (!out) Debug::LogError("The events file {} could not be written", file.string());
}

void LocalAnalytics::Initialize() {
    Debug::Log("Analytics initialised (local events file)");
}

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    nlohmann::json line = {{"time", UtcNow()}, {"status", ToString(status)}, {"text", progression}};
    AppendEventLine(line.dump());
    Debug::Log("Analytics progression {}: {}", ToString(status), progression);
}

bool LocalAppEvents::IsInitialized() const {
    // A negative initFrame means Init has not run. With Init at frame 10 and 3 frames to wait,
    // this turns true at frame 13.
    return initFrame >= 0 && Time::frameCount >= initFrame + framesToReady;
}

void LocalAppEvents::Init() {
    // Repeated calls keep the first frame, so they cannot postpone readiness.
    if (initFrame < 0) initFrame = Time::frameCount;
    Debug::Log("App events initialising");
}

void LocalAppEvents::ActivateApp() {
    if (!IsInitialized()) {
        Debug::LogError("App events: ActivateApp before the service is initialised; ignored");
        return;
    }
    AppendEventLine(nlohmann::json{{"time", UtcNow()}, {"event", "ActivateApp"}}.dump());
    Debug::Log("App events: app activated");
}

}  // namespace hh
