#include "analytics/AnalyticsTracker.h"

#include <fmt/format.h>

#include "framework/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/sdk/Sdk.h"

void AnalyticsTracker::Awake() {
    if (Instance && Instance.Get() != this) {
        hh::Destroy(&gameObject());
        return;
    }
    Instance = this;
    StageTracker::Instance = this;
    LoopNum = SaveData::Instance().GetLoopNum();
}

void AnalyticsTracker::TrackStartStage(int stage) {
    Send(hh::ProgressionStatus::Start, stage);
}

void AnalyticsTracker::TrackCompleteStage(int stage) {
    // The loop the stage was played in: after the last level the store already holds the next.
    Send(hh::ProgressionStatus::Complete, stage);
}

void AnalyticsTracker::TrackFailStage(int stage) {
    Send(hh::ProgressionStatus::Fail, stage);
}

void AnalyticsTracker::IncreaseLoop() {
    // Stored too: the round's end has stored it with the won level already, and content may call
    // this alone.
    ++LoopNum;
    SaveData::Instance().SaveLoopNum(LoopNum);
}

void AnalyticsTracker::Send(hh::ProgressionStatus status, int stage) {
    hh::Sdk::Analytics().NewProgressionEvent(status, fmt::format("Level_{} loop{}", stage, LoopNum));
}

void AnalyticsTracker::Describe(hh::TypeBuilder<AnalyticsTracker>& type) {
    type.Field("LoopNum", &AnalyticsTracker::LoopNum).Method("IncreaseLoop", &AnalyticsTracker::IncreaseLoop);
}
