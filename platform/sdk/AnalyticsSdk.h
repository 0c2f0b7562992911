#pragma once

#include <string>

namespace hh {

enum class ProgressionStatus { Start, Complete, Fail };

// The analytics service the game reports level progression to.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // One progression event: its status and its one text ("Level_3 loop0").
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

// "start", "complete" or "fail".
const char* ToString(ProgressionStatus status);

}  // namespace hh
