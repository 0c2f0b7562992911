/*
 * Checks how an item's owner, written as a text path in a scene file, becomes a pointer to the
 * Enemy inside a placed prefab. LoadOwners writes a scene with one homeowner and one item per
 * path, then loads it through the same JSON check and build as a real scene. One test uses paths
 * that resolve, the other uses broken ones and compares the error lines. Each item is found again
 * by its number, so the order of the paths links input, error line and result.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemy/Enemy.h"
#include "game/GameTypes.h"
#include "heist/ItemData.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

// Items of the shipped prefab owned by the Enemy inside a placed shipped Homeowner, all set
// from a scene text.
class ItemOwnerContentTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        previousRoot = Content::Root();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
    }
    void TearDown() override {
        TestWorld::TearDown();
        Content::SetRoot(previousRoot);
        ProjectSettings().Apply();
    }

    // A homeowner and one item per owner text, named "Item 0", "Item 1"...
    void LoadOwners(const std::vector<std::string>& owners) {
        // The homeowner takes objects[0], so item i lands at objects[i + 1], and error lines count
        // from there.
        std::string objects = R"({"prefab": "prefabs/Homeowner.json", "id": "homeowner"})";
        for (size_t i = 0; i < owners.size(); ++i) {
            // Doubled braces are literal ones for the formatter. With i = 1 the item is named
            // "Item 1", stands at [2, 0, 4] and gets the second path as its owner, so items are 2
            // apart in a row.
            objects += fmt::format(R"(, {{"prefab": "prefabs/Item.json", "name": "Item {}",
                "transform": {{"position": [{}, 0, 4]}}, "overrides": {{"#body/ItemData": {{"owner": "{}"}}}}}})",
                                   i, 2 * i, owners[i]);
        }
        std::string text = R"({"objects": [)" + objects + "]}";
        // The scene text is captured by value, because the build list keeps the lambda after this
        // function has returned.
        engine->SetBuildList({std::make_shared<CodeScene>("Owners", [text] {
            // Build runs only on a document that passed Check, so a text that fails it leaves the
            // scene empty.
            if (auto document = JsonScene::Check("scenes/Owners.json", text))
                JsonScene::Build("scenes/Owners.json", *document);
        })});
        LoadScene(0);
    }
    // The item's data sits on a child of the named object, the one the override calls "#body",
    // hence the search in children. The result is dereferenced at once, so the index must belong
    // to a loaded item.
    static ItemData& DataOf(size_t index) {
        return *GameObject::Find(fmt::format("Item {}", index))->GetComponentInChildren<ItemData>();
    }

    std::filesystem::path previousRoot;
};

TEST_F(ItemOwnerContentTest, OwnerNamesTheEnemyInsideAPlacedHomeowner) {
    // The same enemy is named in two ways: with the component spelled out, and by the object
    // alone, where the type of the owner field selects the component.
    LoadOwners({"#homeowner/#enemy/Enemy", "#homeowner/#enemy"});
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    Enemy* enemy = GameObject::Find("Enemy")->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(DataOf(0).owner.Get(), enemy);
    EXPECT_EQ(DataOf(1).owner.Get(), enemy);
}

TEST_F(ItemOwnerContentTest, BrokenOwnersAreOneLineEachAndLeaveTheItemUnowned) {
    // Each path breaks at a different step: an unknown id inside the prefab, an object without an
    // Enemy, the instance itself without one, and an unknown id in the scene file.
    LoadOwners({"#homeowner/#enemi/Enemy", "#homeowner/#home", "#homeowner/Enemy", "#owner/#enemy"});
    auto at = [](int object) {
        return fmt::format("scenes/Owners.json: objects[{}].overrides.#body/ItemData.owner: ", object);
    };
    // The entries follow the order of the paths above, shifted by one for the homeowner.
    const std::string lines[] = {
        at(1) +
            "expected an object with id 'enemi' inside instance 'Homeowner' of prefab "
            "'prefabs/Homeowner.json', it has none",
        at(2) + "expected a Enemy, '#homeowner/#home' ('Home') has none",
        at(3) + "expected a Enemy on 'Homeowner' (#homeowner), it has none",
        at(4) + "expected a reference to an object of this file, no object has id 'owner'",
    };
    for (const std::string& line : lines) EXPECT_TRUE(log->Contains(line)) << line;
    // With each line found, an equal total shows that no path caused a second message.
    EXPECT_EQ(log->Errors().size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_FALSE(DataOf(i).owner) << i;
}

}  // namespace
