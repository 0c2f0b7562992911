#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace hh {

class GameObject;
class Transform;

// A loaded set of scene objects; the engine owns the objects, the scene keeps the root order.
class Scene {
public:
    std::string name;
    int buildIndex = -1;

    std::vector<GameObject*> GetRootGameObjects() const;
    size_t RootCount() const { return roots.size(); }
    bool IsLoaded() const { return loaded; }
    uint64_t Handle() const { return handle; }

private:
    friend class Engine;
    friend class Transform;
    std::vector<Transform*> roots;
    bool loaded = true;
    uint64_t handle = 0;
};

// Something that can fill a fresh scene: content files, or code while a scene has no file.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::string Name() const = 0;
    // Reads and checks everything needed; false keeps the current scene.
    virtual bool Prepare() { return true; }
    // Creates the scene's objects into the active scene (their Awake waits until all exist).
    virtual void Populate() = 0;
};

// A scene built by a function: tests and scenes without content.
class CodeScene : public SceneSource {
public:
    CodeScene(std::string sceneName, std::function<void()> build)
        : sceneName(std::move(sceneName)), build(std::move(build)) {}
    std::string Name() const override { return sceneName; }
    void Populate() override { build(); }

private:
    std::string sceneName;
    std::function<void()> build;
};

// Loads scenes of the build list; a load takes effect at the start of the next frame.
class SceneManager {
public:
    static void SetBuildList(std::vector<std::shared_ptr<SceneSource>> scenes);
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& sceneName);
    static Scene& GetActiveScene();
    static int SceneCountInBuildSettings();
    // Build index of the scene with this name, or -1.
    static int GetBuildIndexByName(const std::string& sceneName);
    // Raised after a loaded scene's objects have run Awake and OnEnable.
    static Event<Scene&>& SceneLoaded();
};

}  // namespace hh
