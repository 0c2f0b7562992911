#pragma once

#include "framework/StageTracker.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sdk/AnalyticsSdk.h"

// Sends the level progression events and keeps the loop count (passes through all levels).
class AnalyticsTracker : public StageTracker {
public:
    static inline hh::Ref<AnalyticsTracker> Instance;

    int LoopNum = 0;

    // Registers the first tracker, also as the round's StageTracker (a later one removes its own
    // object), and reads the loop count.
    void Awake() override;

    void TrackStartStage(int stage) override;
    // With the loop count the stage was played in, read when the tracker woke.
    void TrackCompleteStage(int stage) override;
    void TrackFailStage(int stage) override;
    void IncreaseLoop() override;

    static void Describe(hh::TypeBuilder<AnalyticsTracker>& type);

private:
    void Send(hh::ProgressionStatus status, int stage);
};
