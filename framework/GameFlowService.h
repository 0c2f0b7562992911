#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class GameEvents;
class RoundCollectables;
class LayersMaskHandler;

// Service root of the round's flow: the round events, the collectables and the layer registry.
class GameFlowService : public hh::Behaviour {
public:
    static inline hh::Ref<GameFlowService> Instance;

    hh::Ref<GameEvents> gameEvents;
    hh::Ref<RoundCollectables> roundCollectables;
    hh::Ref<LayersMaskHandler> layersMaskHandler;

    void Awake() override;

    static void Describe(hh::TypeBuilder<GameFlowService>& type);
};
