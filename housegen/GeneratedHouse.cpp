#include "housegen/GeneratedHouse.h"

#include <fstream>
#include <iterator>

#include "framework/LevelManager.h"
#include "housegen/HouseSlot.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

void GeneratedHouse::Awake() {
    LevelManager& manager = levelManager.Require();
    int count = static_cast<int>(manager.levels.size());
    int slot = HouseSlot::Next(count);
    bool waiting = HouseSlot::Waiting(slot);
    // The first loop plays the hand-made levels, unless the player asked for a house.
    if (!waiting && slot < HouseSlot::Of(1, 1)) return;
    if (!waiting || !Place(slot % 1000)) GoProve();
}

bool GeneratedHouse::Place(int level) {
    std::string file = HouseSlot::File().string();
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto document = hh::Content::ParseJson(text, why);
    if (!in || !document || !document->is_object()) {
        hh::Debug::LogError("GeneratedHouse: {} cannot be read ({}); a new house is proven", file,
                            why.empty() ? "expected a level object" : why);
        return false;
    }
    hh::Prefab house;
    house.path = file;
    house.root = std::move(*document);
    if (!hh::Instantiate(house, &holder.Require())) return false;
    // The hand-made level it stands in for is no longer listed, so it is put away here.
    hh::Ref<hh::Transform>& entry = levelManager->levels[static_cast<size_t>(level - 1)];
    if (entry) entry->gameObject().SetActive(false);
    entry = holder;
    return true;
}

void GeneratedHouse::GoProve() {
    // Nothing of this level starts: the loading scene follows at the end of the frame. Without
    // their manager every level would wake and be drawn in that frame; the first one stays, as the
    // scene's camera and the one level a game scene always shows.
    const auto& levels = levelManager->levels;
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i]) levels[i]->gameObject().SetActive(false);
    levelManager->gameObject().SetActive(false);
    if (cover) cover->SetActive(true);
    hh::SceneManager::LoadScene(loadingScene);
}

void GeneratedHouse::Describe(hh::TypeBuilder<GeneratedHouse>& type) {
    type.Field("levelManager", &GeneratedHouse::levelManager)
        .Field("holder", &GeneratedHouse::holder)
        .Field("cover", &GeneratedHouse::cover)
        .Field("loadingScene", &GeneratedHouse::loadingScene);
}
