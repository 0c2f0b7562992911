#include "housegen/HouseLoading.h"

#include <fmt/format.h>

#include "framework/LevelLoader.h"
#include "framework/PrefKeys.h"
#include "framework/Utils.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseSlot.h"
#include "housegen/HouseWriter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

float HouseLoading::TimeLimit(int items) {
    return 90.0f + 30.0f * static_cast<float>(items);
}

void HouseLoading::Start() {
    slot = HouseSlot::Next(LevelLoader::Instance.Require().levelsCount);
    difficulty = HouseSlot::DifficultyOf(slot / 1000);
    random = hh::PlayerPrefs::GetInt(HouseSlot::HOUSE_REQUEST) == 1;
    randomBase = static_cast<unsigned long long>(hh::Random::Range(1, 1 << 30));
    Prove();
}

void HouseLoading::Update() {
    if (Utils::BackKeyDown()) return Leave();
    if (!proof) return;
    if (bar) bar->fillAmount = (static_cast<float>(attempt) + proof->Progress()) / static_cast<float>(attempt + 1);
    switch (proof->Result()) {
        case HouseProof::Outcome::Running:
            return;
        case HouseProof::Outcome::Won:
            return Proven();
        default:
            return Dropped(proof->Result());
    }
}

void HouseLoading::Prove() {
    seed = random ? randomBase + static_cast<unsigned long long>(attempt) : HouseSlot::SeedFor(slot, attempt);
    HousePlan plan = HouseGenerator::Plan(seed, difficulty);
    text = HouseWriter::Write(plan);
    if (label) label->text = attempt == 0 ? "Building a house" : fmt::format("Building another house ({})", attempt + 1);
    proof = std::make_unique<HouseProof>(text, TimeLimit(static_cast<int>(plan.items.size())));
}

void HouseLoading::Proven() {
    hh::Debug::Log("House {} (difficulty {}) proven: the bot won it in {:.1f} s", seed, difficulty,
                   proof->RoundSeconds());
    proof.reset();
    if (!HouseSlot::Keep(slot, seed, difficulty, text)) return Leave();
    // A random house is the player's pick for this level only: the level selector forgets it.
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, random ? 2 : 0);
    hh::SceneManager::LoadScene(gameScene);
}

void HouseLoading::Dropped(HouseProof::Outcome outcome) {
    hh::Debug::Log("House {} (difficulty {}) dropped: {}", seed, difficulty,
                   outcome == HouseProof::Outcome::Lost ? "the bot did not win it in time" : "the proof did not run");
    proof.reset();
    if (++attempt < maxAttempts) return Prove();
    hh::Debug::LogError("HouseLoading: no house of {} seeds was won by the bot; back to the first scene", attempt);
    Leave();
}

void HouseLoading::Leave() {
    proof.reset();
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, 0);
    hh::SceneManager::LoadScene(0);
}

void HouseLoading::Describe(hh::TypeBuilder<HouseLoading>& type) {
    type.Field("bar", &HouseLoading::bar)
        .Field("label", &HouseLoading::label)
        .Field("gameScene", &HouseLoading::gameScene)
        .Field("maxAttempts", &HouseLoading::maxAttempts);
}
