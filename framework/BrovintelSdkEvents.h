#pragma once

#include <set>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace hh {
class Scene;
}

// Announces each finished scene load to outside listeners, with the stored level.
class BrovintelSdkEvents : public hh::Behaviour {
public:
    hh::Event<int> OnLevelLoaded;

    void Start() override;

private:
    hh::Routine AnnounceLevel(int buildIndex);

    // Build indices whose missing flow service was already reported: each is said once per run.
    std::set<int> reportedScenes;
};
