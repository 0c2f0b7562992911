#include "housegen/HouseLoading.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "autoplay/AutoplayRun.h"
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
    return AutoplayRun::PlayTime(items);
}

void HouseLoading::Start() {
    slot = HouseSlot::Next(LevelLoader::Instance.Require().levelsCount);
    difficulty = HouseSlot::DifficultyOf(slot / 1000);
    random = hh::PlayerPrefs::GetInt(HouseSlot::HOUSE_REQUEST) == 1;
    randomBase = static_cast<unsigned long long>(hh::Random::Range(1, 1 << 30));
}

void HouseLoading::Update() {
    if (Utils::BackKeyDown()) return Leave();
    // Verdicts are taken in seed order: the same level gets the same house on every device.
    while (true) {
        while (static_cast<int>(candidates.size()) < parallel && started < maxAttempts) StartCandidate();
        if (candidates.empty()) break;
        const Candidate& first = candidates.front();
        HouseProof::Outcome outcome = first.proof->Result();
        if (outcome == HouseProof::Outcome::Running) break;
        if (outcome == HouseProof::Outcome::Won) return Proven(first);
        Dropped(first);
        candidates.pop_front();
    }
    if (candidates.empty()) {
        hh::Debug::LogError("HouseLoading: the bot won none of {} houses; back to the first scene", dropped);
        return Leave();
    }
    // Nothing else to do until a verdict: unpaced headless frames would spin a core the proofs need.
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMilliseconds));
    if (bar)
        bar->fillAmount = (static_cast<float>(dropped) + candidates.front().proof->Progress()) /
                          static_cast<float>(dropped + 1);
    if (label)
        label->text =
            dropped == 0 ? "Building a house" : fmt::format("Building another house ({})", dropped + 1);
}

void HouseLoading::StartCandidate() {
    Candidate candidate;
    candidate.seed =
        random ? randomBase + static_cast<unsigned long long>(started) : HouseSlot::SeedFor(slot, started);
    HousePlan plan = HouseGenerator::Plan(candidate.seed, difficulty);
    candidate.text = HouseWriter::Write(plan);
    candidate.proof = std::make_unique<HouseProof>(
        candidate.text, TimeLimit(static_cast<int>(plan.items.size())), candidate.seed, proofRuns);
    candidates.push_back(std::move(candidate));
    ++started;
}

void HouseLoading::Proven(const Candidate& candidate) {
    hh::Debug::Log("House {} (difficulty {}) proven: the bot won it in {:.1f} s", candidate.seed, difficulty,
                   candidate.proof->RoundSeconds());
    if (!HouseSlot::Keep(slot, candidate.seed, difficulty, candidate.text)) return Leave();
    candidates.clear();
    // A random house is the player's pick for this level only: the level selector forgets it.
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, random ? 2 : 0);
    hh::SceneManager::LoadScene(gameScene);
}

void HouseLoading::Dropped(const Candidate& candidate) {
    ++dropped;
    hh::Debug::Log("House {} (difficulty {}) dropped: {}", candidate.seed, difficulty,
                   candidate.proof->Result() == HouseProof::Outcome::Lost ? "the bot did not win it in time"
                                                                          : "the proof did not run");
}

void HouseLoading::Leave() {
    candidates.clear();
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, 0);
    hh::SceneManager::LoadScene(0);
}

void HouseLoading::Describe(hh::TypeBuilder<HouseLoading>& type) {
    type.Field("bar", &HouseLoading::bar)
        .Field("label", &HouseLoading::label)
        .Field("gameScene", &HouseLoading::gameScene)
        .Field("maxAttempts", &HouseLoading::maxAttempts)
        .Field("parallel", &HouseLoading::parallel)
        .Field("proofRuns", &HouseLoading::proofRuns)
        .Field("idleMilliseconds", &HouseLoading::idleMilliseconds);
}
