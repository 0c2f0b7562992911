#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Where the round sends its progression reports: the first analytics tracker of the run
// registers here, so the game flow reports without knowing the analytics folder.
class StageTracker : public hh::Behaviour {
public:
    static inline hh::Ref<StageTracker> Instance;

    virtual void TrackStartStage(int stage) = 0;
    // With the loop count the stage was played in, read when the tracker woke.
    virtual void TrackCompleteStage(int stage) = 0;
    virtual void TrackFailStage(int stage) = 0;
    virtual void IncreaseLoop() = 0;
};
