/*
 * Works out which level the scene shows and switches on that one object. Awake turns the saved
 * level into the next number with LevelAfter, activates it and reports the start. The number stays
 * in level, which GameEvents::EndRound stores on a win, so the next load moves on by one.
 */
#include "framework/LevelManager.h"

#include <exception>

#include "framework/LevelLoader.h"
#include "framework/SaveData.h"
#include "framework/StageTracker.h"
#include "framework/Utils.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void LevelManager::Awake() {
    Singleton::Awake();
    CheckLevelsCount();
    // Whatever was left active in the scene is switched off, so at most one level shows
    // afterwards.
    for (const auto& entry : levels) entry->gameObject().SetActive(false);
    level = LevelAfter(SaveData::Instance().GetLevel(), static_cast<int>(levels.size()));
    ActiveLevel(level);
    try {
        StageTracker::Instance->TrackStartStage(level);
    } catch (const std::exception&) {
        // The level stays active when the report cannot be sent.
    }
}

void LevelManager::Update() {
    // Escape as well, so the back key leaves every panel, not only the heads-up display.
    if (Utils::BackKeyDown()) hh::SceneManager::LoadScene(0);
}

void LevelManager::ActiveLevel(int number) {
    // Also catches an empty list, for which LevelAfter still gives 1.
    if (number < 1 || number > static_cast<int>(levels.size())) {
        hh::Debug::LogError("LevelManager has no object for level {} ({} levels listed)", number,
                            levels.size());
        return;
    }
    levels[number - 1]->gameObject().SetActive(true);
    hh::Debug::Log("Level {0} Started", number);
}

void LevelManager::LoadLevel(int number) {
    SaveData::Instance().SetLevel(number);
    hh::SceneManager::LoadScene(hh::SceneManager::GetActiveScene().buildIndex);
}

int LevelManager::LevelAfter(int stored, int count) {
    int next = stored + 1;
    // With 10 levels, stored 9 gives 10, while stored 10 gives 11 and wraps to 1.
    return next > count ? 1 : next;
}

void LevelManager::CheckLevelsCount() const {
    const LevelLoader* loader = LevelLoader::Instance.Get();
    if (!loader || !loader->loadInOneScene || loader->levelsCount == static_cast<int>(levels.size())) return;
    hh::Debug::LogError("LevelLoader.levelsCount is {} but the game scene lists {} levels",
                        loader->levelsCount, levels.size());
}

void LevelManager::Describe(hh::TypeBuilder<LevelManager>& type) {
    type.Field("level", &LevelManager::level).Field("levels", &LevelManager::levels);
}
