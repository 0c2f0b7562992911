#pragma once

#include <string>

#include "framework/ComponentX.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Button;
}

// Lists one button per level; a press starts that level, in either loading mode.
class LevelSelectorUI : public ComponentX {
public:
    // Before the first frame: GenerateLevelSelector().
    void Start() override;

    // One button per level of the game scene (one-scene mode) or per level scene of the build.
    void GenerateLevelSelector();
    // A button that loads the scene `sceneIndex`, storing it as the saved level.
    void AssignButton(const std::string& btnText, int sceneIndex);
    // A button that plays level `sceneIndex` + 1 of the game scene.
    void AssignButtonToOneLevel(const std::string& btnText, int sceneIndex);

    static void Describe(hh::TypeBuilder<LevelSelectorUI>& type);

private:
    // Clones the template as a child of the container, labelled and named `btnText`.
    hh::Button& CreateButton(const std::string& btnText);

    hh::Ref<hh::GameObject> button;
    hh::Ref<hh::Transform> c_levels;
    int ignoreScenes = 2;
};
