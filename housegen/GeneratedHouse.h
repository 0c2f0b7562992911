#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

class LevelManager;

// In the game scene, before the level manager: when the level to play is a generated house
// (every level from the second loop on, or one the player asked for), it places the proven house
// that waits for it under `holder` and lists it as that level, so the level manager activates and
// reports it as it does a hand-made one. With no proven house yet it covers the screen and goes to
// the loading scene, which proves one and comes back; the level manager then never starts.
class GeneratedHouse : public hh::Behaviour {
public:
    hh::Ref<LevelManager> levelManager;
    // An inactive object beside the hand-made levels that receives the house.
    hh::Ref<hh::Transform> holder;
    // Shown for the frame before the loading scene.
    hh::Ref<hh::GameObject> cover;
    std::string loadingScene = "HouseLoading";

    void Awake() override;

    static void Describe(hh::TypeBuilder<GeneratedHouse>& type);

private:
    // Places the waiting house; false, after the loader's lines, when it cannot be read.
    bool Place(int level);
    void GoProve();
};
