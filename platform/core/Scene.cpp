/*
 * Answers scene queries and checks load requests against the engine's build list before passing
 * them on. SceneManager keeps no state of its own: the build list, active scene and event all live
 * in Engine. A rejected request is logged and leaves the engine untouched.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hh {

// Returns a copy in root order, so the caller may reparent or reorder roots while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> objects;
    objects.reserve(roots.size());
    for (Transform* root : roots) objects.push_back(&root->gameObject());
    return objects;
}

void SceneManager::SetBuildList(std::vector<std::shared_ptr<SceneSource>> scenes) {
    Engine::Get().SetBuildList(std::move(scenes));
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Debug::LogError("Scene {} is not in the build list ({} scenes)", buildIndex,
                        SceneCountInBuildSettings());
        return;
    }
    Engine::Get().RequestSceneLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& sceneName) {
    int index = GetBuildIndexByName(sceneName);
    if (index < 0) {
        Debug::LogError("Scene '{}' is not in the build list", sceneName);
        return;
    }
    Engine::Get().RequestSceneLoad(index);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Get().ActiveScene();
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(Engine::Get().BuildList().size());
}

// Needs an exact match, case included; when two scenes share a name, the one earlier in the list
// wins.
int SceneManager::GetBuildIndexByName(const std::string& sceneName) {
    const auto& scenes = Engine::Get().BuildList();
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i]->Name() == sceneName) return static_cast<int>(i);
    }
    return -1;
}

Event<Scene&>& SceneManager::SceneLoaded() {
    return Engine::Get().SceneLoaded();
}

}  // namespace hh
