#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// A test world with its own content folder: tests write scenes, prefabs and models into it.
class ContentWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        previousRoot = Content::Root();
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir);
        Content::SetRoot(contentDir);
        ProjectSettings settings;
        settings.layers[8] = "House/Block";
        settings.layers[10] = "Item/Core";
        settings.tags = {"Untagged", "MainCamera", "Player", "Wall"};
        settings.Apply();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Content::SetRoot(previousRoot);
        ProjectSettings().Apply();
    }

    void Write(const std::string& contentPath, const std::string& text) {
        auto file = contentDir / contentPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Loads `text` as the only scene of the build list, and runs the frame that follows.
    void LoadSceneText(const std::string& text) {
        Write("scenes/Test.json", text);
        engine->SetBuildList({std::make_shared<JsonScene>("scenes/Test.json")});
        LoadScene(0);
    }
    // The `T` on the active object named `name`, or null.
    template <class T>
    static T* Find(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    std::filesystem::path contentDir;

private:
    std::filesystem::path previousRoot;
};

}  // namespace hh::test
