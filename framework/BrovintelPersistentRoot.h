#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BrovintelSdkEvents;

// The object that survives scene loads; it owns the level-loaded event source.
class BrovintelPersistentRoot : public hh::Behaviour {
public:
    static inline hh::Ref<BrovintelPersistentRoot> BrovPersistentRoot;
    static inline hh::Ref<BrovintelSdkEvents> BrovSdkEvents;

    void Awake() override;
};
