/*
 * Loads each scene of the build list and each prefab file, and turns the error lines logged on the
 * way into a result of 0 or 1. A scene with a LevelManager is loaded again for each of its levels.
 * A level's content is gathered into refs and its types are matched first; then a few frames run
 * before the geometry checks read positions and the navigation grid. The checks return nothing: a
 * problem is an error line, and Run counts those lines through a log capture.
 */
#include "game/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "enemy/EnemyData.h"
#include "enemy/Home.h"
#include "enemy/HomePoint.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/Player.h"

namespace {

// Where a level object sits in its scene, for the problem lines.
std::string PathOf(const hh::Transform& transform) {
    // Built from the object upwards, each parent put in front, so a sofa in a house reads
    // "Level/House/Sofa".
    std::string path = transform.gameObject().name;
    for (const hh::Transform* parent = transform.Parent(); parent; parent = parent->Parent())
        path.insert(0, parent->gameObject().name + "/");
    return path;
}

// Searches the registered enum names for the value; one without a name gives "?", so a problem
// line can still be written.
const char* TypeName(ItemTypeEnum type) {
    for (const auto& [name, value] : hh::EnumNames<ItemTypeEnum>::values) {
        if (value == type) return name;
    }
    return "?";
}

// Gathered before the first frame: starting items leave the level's hierarchy to become roots.
ContentCheck::LevelContent Gather(const hh::Transform& level) {
    ContentCheck::LevelContent content;
    const hh::GameObject& object = level.gameObject();
    content.players = object.GetComponentsInChildren<Player>(true).size();
    for (ItemData* item : object.GetComponentsInChildren<ItemData>(true)) content.items.emplace_back(item);
    for (ItemTarget* target : object.GetComponentsInChildren<ItemTarget>(true))
        content.targets.emplace_back(target);
    for (EnemyData* homeowner : object.GetComponentsInChildren<EnemyData>(true))
        content.homeowners.emplace_back(homeowner);
    // Only solid boxes on this layer count as walls; triggers are left out because they block
    // nothing.
    const int block = hh::LayerMask::NameToLayer("House/Block");
    for (hh::BoxCollider* box : object.GetComponentsInChildren<hh::BoxCollider>(true)) {
        if (!box->isTrigger && box->gameObject().layer == block) content.walls.emplace_back(box);
    }
    return content;
}

// The item's solid box, where it stands.
hh::Bounds ItemBox(const ItemData& item) {
    hh::Bounds box;
    // The first solid collider replaces the default box instead of growing it, or the default's
    // own position would be drawn into the result. An item without a solid collider gets the
    // default box back.
    bool first = true;
    for (const auto& collider : item.colliders) {
        if (!collider || collider->isTrigger) continue;
        if (first) {
            box = collider->bounds();
            first = false;
        } else {
            box.Encapsulate(collider->bounds());
        }
    }
    return box;
}

}  // namespace

int ContentCheck::Run(hh::Engine& engine) {
    // Opened before the checks so that the loader's own error lines are counted along with those
    // from Problem.
    hh::LogCapture capture;
    ContentCheck check(engine);
    check.CheckScenes();
    check.CheckPrefabs();
    // Read before the summary is logged; one error line is enough to make the result 1.
    size_t errors = capture.Errors().size();
    hh::Debug::Log("check-content: {} scenes, {} levels, {} prefabs, {} error lines",
                   engine.BuildList().size(), check.levelsChecked, check.prefabsChecked, errors);
    return errors == 0 ? 0 : 1;
}

// Logging is the only record of a problem, so the log level decides the result of Run. The text
// goes in as an argument because braces in an object name would otherwise be read as a format.
void ContentCheck::Problem(const std::string& line) {
    hh::Debug::LogError("{}", line);
}

void ContentCheck::Settle(int frames) {
    // Fixed steps, independent of the real clock: 30 frames are half a second of game time.
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
}

void ContentCheck::CheckScenes() {
    for (int i = 0; i < static_cast<int>(engine.BuildList().size()); ++i) {
        std::string name = engine.BuildList()[i]->Name();
        // A scene that fails is reported and passed over, so one run still covers the others.
        if (!engine.LoadSceneNow(i)) {
            Problem(fmt::format("{}: the scene does not load", name));
            continue;
        }
        // Asked before the frames run: the first scene goes on to load the next by itself.
        bool holdsLevels = hh::FindObjectOfType<LevelManager>(true) != nullptr;
        Settle(30);
        if (holdsLevels) CheckLevels(i);
    }
}

void ContentCheck::CheckLevels(int buildIndex) {
    // Only the count is kept, since CheckLevel loads the scene again and the manager found here
    // does not outlast that.
    size_t count = hh::FindObjectOfType<LevelManager>(true)->levels.size();
    if (count == 0)
        Problem(fmt::format("{}: a scene with a LevelManager has no levels",
                            engine.BuildList()[buildIndex]->Name()));
    for (size_t level = 1; level <= count; ++level) CheckLevel(buildIndex, static_cast<int>(level));
}

// Levels are numbered from 1 here but stored and indexed from 0: level 3 stores 2 and reads
// levels[2]. Loading the scene anew for each level keeps the frames run for one from disturbing
// the next.
void ContentCheck::CheckLevel(int buildIndex, int level) {
    // The stored progress picks the level, as it does in play; the check runs on its own data folder.
    hh::PlayerPrefs::SetInt(PrefKeys::LEVEL, level - 1);
    std::string scene = engine.BuildList()[buildIndex]->Name();
    if (!engine.LoadSceneNow(buildIndex)) return Problem(fmt::format("{}: the scene does not load", scene));
    ++levelsChecked;
    auto* manager = hh::FindObjectOfType<LevelManager>(true);
    hh::Transform* levelObject = manager ? manager->levels[level - 1].Get() : nullptr;
    if (!levelObject) return Problem(fmt::format("{}: level {} has no object", scene, level));
    CheckLevelObject(*levelObject, fmt::format("{}: {}", scene, PathOf(*levelObject)));
}

void ContentCheck::CheckLevel(hh::Engine& engine, const hh::Transform& level, const std::string& where) {
    // The temporary's counters are dropped; the caller learns of problems from the log alone.
    ContentCheck(engine).CheckLevelObject(level, where);
}

void ContentCheck::CheckLevelObject(const hh::Transform& levelObject, const std::string& where) {
    // Must come before Settle, as must the type matching below, which follows the refs without
    // testing them.
    LevelContent content = Gather(levelObject);
    if (content.players != 1)
        Problem(fmt::format("{}: expected one player, found {}", where, content.players));
    if (content.items.empty()) Problem(fmt::format("{}: the level has no items", where));

    // Only presence is tested, not numbers: three items of a type pass with one target of that
    // type. Looking up a type that is absent adds it with 0, which is the case reported.
    std::map<ItemTypeEnum, int> open;
    for (const auto& target : content.targets) ++open[target->type];
    for (const auto& item : content.items) {
        if (open[item->type] == 0)
            Problem(fmt::format("{}: item {} has no target of its type {}", where, PathOf(item->transform()),
                                TypeName(item->type)));
    }
    std::map<ItemTypeEnum, int> carried;
    for (const auto& item : content.items) ++carried[item->type];
    for (const auto& target : content.targets) {
        if (carried[target->type] == 0)
            Problem(fmt::format("{}: target {} has no item of its type {}", where,
                                PathOf(target->transform()), TypeName(target->type)));
    }
    // The geometry checks need objects and physics settled. From here on a ref may have become
    // empty because frames have run, so those checks test each one before use.
    Settle(10);
    CheckOverlaps(content, where);
    CheckWays(content, where);
    CheckHomeowners(content, where);
}

void ContentCheck::CheckWays(const LevelContent& content, const std::string& where) {
    // Every item is tried against every target of its own type, so one reachable target does not
    // excuse another that is cut off.
    for (const auto& item : content.items) {
        for (const auto& target : content.targets) {
            if (!item || !target || target->type != item->type || !item->model) continue;
            hh::Vector3 from = item->model->Position(), to = target->transform().Position();
            // The plain grid is asked first; if even that has no way, the wider search is skipped
            // and the pair gives one line, not two.
            hh::NavPath path = hh::NavSystem::Current()->Grid().FindPath(from, to);
            if (path.status != hh::NavPathStatus::Complete) {
                Problem(
                    fmt::format("{}: item {} cannot be carried to target {}: no way on the navigation grid",
                                where, item->model->gameObject().name, target->gameObject().name));
                continue;
            }
            // Carried, the item goes across the carrier: its longer side must pass the walls (other
            // pieces can be pushed aside).
            hh::Vector3 size = ItemBox(*item).Size();
            float radius =
                std::max(hh::NavSystem::Current()->Settings().agentRadius, std::max(size.x, size.z) / 2);
            // Rounded up to a quarter: a grid is baked per radius, and a few serve every item.
            radius = std::ceil(radius * 4) / 4;
            hh::NavSystem::Current()->FindPath(from, to, radius, path);
            if (path.status != hh::NavPathStatus::Complete)
                Problem(fmt::format(
                    "{}: item {} cannot be carried to target {}: no way {:.2f} wide on the "
                    "navigation grid",
                    where, item->model->gameObject().name, target->gameObject().name, 2 * radius));
        }
    }
}

void ContentCheck::CheckOverlaps(const LevelContent& content, const std::string& where) {
    // Touching is allowed: boxes are shrunk by a hair before they are compared.
    auto shrunk = [](hh::Bounds box) {
        // Takes 0.02 off the extents on each axis. The floor of 0 keeps a thin box from turning
        // inside out: an extent of 0.01 becomes 0, not -0.01.
        box.extents = glm::max(box.extents - hh::Vector3(0.02f), hh::Vector3(0));
        return box;
    };
    for (size_t i = 0; i < content.items.size(); ++i) {
        if (!content.items[i]) continue;
        hh::Bounds box = shrunk(ItemBox(*content.items[i]));
        const std::string name = content.items[i]->model ? content.items[i]->model->gameObject().name : "?";
        // Starting at i + 1 compares each pair once and no item with itself.
        for (size_t j = i + 1; j < content.items.size(); ++j) {
            if (content.items[j] && box.Intersects(shrunk(ItemBox(*content.items[j]))))
                Problem(
                    fmt::format("{}: item {} overlaps item {}", where, name,
                                content.items[j]->model ? content.items[j]->model->gameObject().name : "?"));
        }
        for (const auto& wall : content.walls) {
            if (wall && box.Intersects(shrunk(wall->bounds())))
                Problem(fmt::format("{}: item {} overlaps wall {}", where, name, PathOf(wall->transform())));
        }
    }
}

void ContentCheck::CheckHomeowners(const LevelContent& content, const std::string& where) {
    // A sampled point alone is not enough: it must also lie within 0.3 in the x and z plane, where
    // height plays no part. An offset of 0.2 on both axes is about 0.28 and passes.
    auto onGrid = [](const hh::Vector3& point) {
        auto found = hh::Navigation::SamplePosition(point, 0.3f);
        return found && glm::distance(hh::Vector2(found->x, found->z), hh::Vector2(point.x, point.z)) <= 0.3f;
    };
    for (const auto& homeowner : content.homeowners) {
        if (!homeowner) continue;
        const std::string name = PathOf(homeowner->transform());
        if (!onGrid(homeowner->transform().Position()))
            Problem(fmt::format("{}: homeowner {} stands off the navigation grid", where, name));
        if (!homeowner->home) {
            Problem(fmt::format("{}: homeowner {} has no home", where, name));
            // Without a home there are no points to look up, so the check moves on to the next
            // homeowner.
            continue;
        }
        for (HomePoint* point : homeowner->home->gameObject().GetComponentsInChildren<HomePoint>(true)) {
            if (!onGrid(point->transform().Position()))
                Problem(fmt::format("{}: home point {} of homeowner {} is off the navigation grid", where,
                                    PathOf(point->transform()), name));
        }
    }
}

// Reports nothing itself: a prefab fails through the error lines logged while it is loaded and
// instantiated, which Run's capture picks up.
void ContentCheck::CheckPrefabs() {
    // Under an inactive root the fields are read and the references resolved, but nothing wakes up.
    hh::GameObject* holder = hh::GameObject::Create("Content check");
    holder->SetActive(false);
    for (const char* folder : {"prefabs", "levels"}) {
        std::filesystem::path root = hh::Content::Root() / folder;
        // A content root without one of these folders is accepted, and the iterator below would
        // throw on a missing one.
        if (!std::filesystem::exists(root)) continue;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(
                    std::filesystem::relative(entry.path(), hh::Content::Root()).generic_string());
        }
        // Directory iteration has no set order; sorting gives the same order of log lines on each
        // run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            // Counted before loading, so the summary includes files that fail.
            ++prefabsChecked;
            auto prefab = hh::AssetStore::Global().Load<hh::Prefab>(file);
            if (prefab) hh::Instantiate(*prefab, &holder->transform());
        }
    }
    hh::Destroy(holder);
    // A frame after the destroy, still inside the capture, so errors logged while the holder goes
    // are counted too.
    Settle(1);
}
