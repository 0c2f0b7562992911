/*
 * Runs the content check on a private copy of the shipped content, first untouched and then with
 * one thing broken at a time. A table row names the file to change, the edit to its JSON and a
 * fragment of the error line that must appear. For each row the test restores the copy, applies
 * the edit, points the global content root at the copy and runs the check. Because root, asset
 * store and project settings are shared by the whole process, the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <nlohmann/json.hpp>

#include "game/BuildList.h"
#include "game/ContentCheck.h"
#include "game/GameTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/ProjectSettings.h"
#include "tests/support/TestWorld.h"

namespace hh::test {
namespace {

using Json = nlohmann::json;

// The check on a copy of the shipped content, so that each case may break one thing in it.
class ContentCheckTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        copy = dataDir / "content";
        std::filesystem::copy(HH_SOURCE_DIR "/content", copy, std::filesystem::copy_options::recursive);
    }
    // Check() leaves the process-wide root on the copy. The root goes back to the shipped content,
    // the store drops assets loaded from the copy, and default settings replace the loaded ones,
    // so that later tests do not inherit any of it.
    void TearDown() override {
        TestWorld::TearDown();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        AssetStore::Global().Clear();
        ProjectSettings().Apply();
    }

    // Rewrites a content file of the copy through `edit`.
    void Edit(const std::string& contentPath, const std::function<void(Json&)>& edit) {
        // The edit works on the parsed document in memory. Both streams are temporaries that close
        // at the end of their statement, so the file is complete on disk when Edit returns.
        std::filesystem::path file = copy / contentPath;
        Json document = Json::parse(std::ifstream(file));
        edit(document);
        std::ofstream(file) << document.dump(2);
    }

    // The order matters: the root must point at the copy before settings and build list are read,
    // and the store must be emptied so that an asset cached from an earlier run cannot hide the
    // break. The result is 0 for sound content and 1 for each broken copy here.
    int Check() {
        Content::SetRoot(copy);
        AssetStore::Global().Clear();
        EXPECT_TRUE(ProjectSettings::Load());
        engine->SetBuildList(BuildList());
        return ContentCheck::Run(*engine);
    }

    std::filesystem::path copy;
};

TEST_F(ContentCheckTest, TheShippedContentIsSound) {
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    EXPECT_TRUE(log->Contains("check-content: 5 scenes"));
}

// The place of the level's top object named `name` in its children.
size_t IndexOf(const Json& level, const std::string& name) {
    for (size_t i = 0; i < level["children"].size(); ++i) {
        // A child without a name counts as an empty name instead of throwing, and the first match
        // wins. A missing name throws below, so a renamed object fails the test loudly.
        if (level["children"][i].value("name", "") == name) return i;
    }
    throw std::runtime_error("no " + name + " in the level");
}

// The reference points into the document, so assigning through it changes what Edit writes back.
// Indexing with a key that is absent adds it, which lets the cases below create new overrides.
Json& Child(Json& level, const std::string& name) {
    return level["children"][IndexOf(level, name)];
}

// A ring of walls around a point: the cells inside stay walkable, but nothing leads there.
void WallIn(Json& level, float x, float z) {
    // Each row holds centre x, centre z, width and depth. The walls stand 1.5 from the point and
    // reach 3.3 / 2 = 1.65 to either side, exactly as far as the outer faces at 1.5 + 0.15, so the
    // corners close without a gap. Inside, a square 2.7 wide stays free.
    const float ring[][4] = {{x, z - 1.5f, 3.3f, 0.3f},
                             {x, z + 1.5f, 3.3f, 0.3f},
                             {x - 1.5f, z, 0.3f, 3.3f},
                             {x + 1.5f, z, 0.3f, 3.3f}};
    for (const auto& wall : ring) {
        level["children"].push_back(
            {{"name", "Ring"},
             {"layer", "House/Block"},
             {"transform", {{"position", {wall[0], 0.5, wall[1]}}, {"scale", {wall[2], 1, wall[3]}}}},
             {"components", Json::array({{{"type", "BoxCollider"}}})}});
    }
}

void RemovePlayer(Json& level) {
    Json& children = level["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        // Erasing invalidates the iterator, so the function returns at once.
        if (it->value("name", "") == "Player") return void(children.erase(it));
    }
}

struct BrokenCopy {
    const char* what;
    const char* file;
    std::function<void(Json& document)> breakIt;
    const char* line;             // a fragment of the error line it must give; {} stands for the place of
    const char* child = nullptr;  // this top object of the level
};

TEST_F(ContentCheckTest, EachBrokenCopyFailsWithItsLine) {
    // Two rows make the same edit, Oven to Bath, since it breaks both sides: the item loses its
    // target and the target has no item. Each row looks for one of the two messages, and the check
    // still returns 1, so its result is not a count of messages.
    const BrokenCopy cases[] = {
        {"unknown field", "levels/Level_1.json",
         [](Json& l) { Child(l, "Player")["overrides"]["PlayerMove"]["sped"] = 3; },
         "levels/Level_1.json: children[{}].overrides.PlayerMove.sped: unknown field of PlayerMove",
         "Player"},
        {"missing asset", "levels/Level_1.json",
         [](Json& l) {
             Child(l, "Oven Target")["overrides"]["#ghost/MeshRenderer"]["model"] = "models/Nope.json";
         },
         "models/Nope.json"},
        {"unresolved reference", "levels/Level_1.json",
         [](Json& l) { Child(l, "Oven Target")["overrides"]["ItemTarget"]["lineTemplate"] = "#nowhere"; },
         "levels/Level_1.json: children[{}].overrides.ItemTarget.lineTemplate: expected a reference to an "
         "object of this file, no object has id 'nowhere'",
         "Oven Target"},
        {"item without a target", "levels/Level_1.json",
         [](Json& l) { Child(l, "Oven Target")["overrides"]["ItemTarget"]["itemType"] = "Bath"; },
         "has no target of its type Oven"},
        {"target without an item", "levels/Level_1.json",
         [](Json& l) { Child(l, "Oven Target")["overrides"]["ItemTarget"]["itemType"] = "Bath"; },
         "target Levels/Level_1/Oven Target has no item of its type Bath"},
        {"level without a player", "levels/Level_1.json", RemovePlayer,
         "Levels/Level_1: expected one player, found 0"},
        {"target walled in", "levels/Level_1.json", [](Json& l) { WallIn(l, 4, -4.5f); },
         "item Oven cannot be carried to target Oven Target"},
        {"a prefab no level places", "prefabs/items/TV.json",
         [](Json& p) { p["overrides"]["#body/ItemData"]["grip"] = 1; },
         "prefabs/items/TV.json: overrides.#body/ItemData.grip: unknown field of ItemData"},
    };
    for (const BrokenCopy& broken : cases) {
        SCOPED_TRACE(broken.what);
        // A fresh copy for each row keeps the break of the row before from adding errors of its
        // own.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(HH_SOURCE_DIR "/content", copy, std::filesystem::copy_options::recursive);
        log->Clear();
        std::string line = broken.line;
        if (broken.child) {
            // The place is looked up rather than written into the table, so reordering the level's
            // children does not break the expected line. Rows without a child use their line as it
            // stands, unformatted.
            Json level = Json::parse(std::ifstream(copy / "levels/Level_1.json"));
            line = fmt::format(fmt::runtime(line), IndexOf(level, broken.child));
        }
        Edit(broken.file, broken.breakIt);
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(log->Contains(line)) << fmt::format("{}", fmt::join(log->Errors(), "\n"));
    }
}

}  // namespace
}  // namespace hh::test
