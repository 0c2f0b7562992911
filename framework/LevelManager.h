#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// Activates the level to play in a scene that holds all levels: the one after the stored level.
class LevelManager : public TarvuUtility::Singleton<LevelManager> {
public:
    // Number of the level being played, from 1.
    int level = 0;
    // The level objects; entry k - 1 is level k.
    std::vector<hh::Ref<hh::Transform>> levels;

    // Deactivates every level, activates the one after the stored one and reports its start.
    void Awake() override;
    // Backspace or Escape returns to the first scene.
    void Update() override;

    // Activates level `level`'s object.
    void ActiveLevel(int level);
    // Stores `level` as the last level won and reloads this scene, which plays the next one.
    void LoadLevel(int level);
    // The level played once `stored` is the last level won, of `count` levels: after the last, 1.
    static int LevelAfter(int stored, int count);

    static void Describe(hh::TypeBuilder<LevelManager>& type);

private:
    // The level selector offers the loader's `levelsCount`: one error line when it is not ours.
    void CheckLevelsCount() const;
};
