#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

// Chooses the scene to load at start-up, after a lost round and from the level selector.
class LevelLoader : public hh::Behaviour {
public:
    static inline hh::Ref<LevelLoader> Instance;

    // Start at the level selector instead of the next level.
    bool manualLoad = false;
    // All levels live in the game scene (build index 2) instead of one scene per level.
    bool loadInOneScene = false;
    // Levels the level selector offers in one-scene mode.
    int levelsCount = 0;

    void Awake() override;
    // Before the first frame: Load(), by the serving loader only.
    void Start() override;

    void Load();
    void LoadNextLevel();
    void LoadLevelSelector();
    void LoadSpecificLevel(int index, int manualSetLevel);

    static void Describe(hh::TypeBuilder<LevelLoader>& type);
};
