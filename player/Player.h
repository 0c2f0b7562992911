#pragma once

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

class PlayerData;

// The player's character, reached by the carrier, the cameras and the enemy through its instance.
class Player : public TarvuUtility::Singleton<Player> {
public:
    hh::Ref<PlayerData> data;

    void Awake() override;
};
