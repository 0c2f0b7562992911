/*
 * Looks for a house the bot can win, or repeats what a recorded run decided, and then leaves the
 * scene. Start fixes the slot, the difficulty and the source of seeds; Update then either follows
 * the recording or keeps a queue of proofs filled and judges its front. Both ways meet in Play,
 * which keeps the house and loads the game, or in GiveUp, which records the failure and returns to
 * the first scene. Candidates own their proofs, so clearing the queue destroys those still
 * running.
 */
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
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The name of the loading's decisions in a recording.
constexpr const char* recordedHouse = "house";

hh::InputSystem& Input() {
    return *hh::Engine::Get().GetSystem<hh::InputSystem>();
}

// Slot 3012 reads as level 12 of loop 3.
std::string SlotName(int slot) {
    return fmt::format("level {} of loop {}", slot % 1000, slot / 1000);
}

}  // namespace

float HouseLoading::TimeLimit(int items) {
    return AutoplayRun::PlayTime(items);
}

void HouseLoading::Start() {
    slot = HouseSlot::Next(LevelLoader::Instance.Require().levelsCount);
    difficulty = HouseSlot::DifficultyOf(slot / 1000);
    // A request of 1 asks for a random house; otherwise the seeds come from the slot.
    random = hh::PlayerPrefs::GetInt(HouseSlot::HOUSE_REQUEST) == 1;
    randomBase = static_cast<unsigned long long>(hh::Random::Range(1, 1 << 30));
}

void HouseLoading::Update() {
    if (Utils::BackKeyDown()) return Leave();
    if (Input().Script().ReplaysDecisions()) return FollowRecording();
    // Verdicts are taken in seed order: the same level gets the same house on every device.
    while (true) {
        while (static_cast<int>(candidates.size()) < parallel && started < maxAttempts) StartCandidate();
        if (candidates.empty()) break;
        const Candidate& first = candidates.front();
        HouseProof::Outcome outcome = first.proof->Result();
        // A later candidate that finishes early waits here until the front one has its verdict.
        if (outcome == HouseProof::Outcome::Running) break;
        if (outcome == HouseProof::Outcome::Won) return Proven(first);
        Dropped(first);
        candidates.pop_front();
    }
    if (candidates.empty()) return GiveUp();
    // Nothing else to do until a verdict: unpaced headless frames would spin a core the proofs need.
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMilliseconds));
    // Dropped houses count as full shares: with one dropped and the next proof at 0.5, the bar
    // shows (1 + 0.5) / 2 = 0.75.
    if (bar)
        bar->fillAmount = (static_cast<float>(dropped) + candidates.front().proof->Progress()) /
                          static_cast<float>(dropped + 1);
    if (label)
        label->text =
            dropped == 0 ? "Building a house" : fmt::format("Building another house ({})", dropped + 1);
}

void HouseLoading::StartCandidate() {
    Candidate candidate;
    // `started` is the index of this attempt, so it goes up after the seed is taken: a random base
    // of 100 gives 100, 101, 102.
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
    Play(candidate.seed, difficulty, candidate.text);
}

// The difficulty is passed in because a replay uses the recorded one. When Keep returns false, the
// player goes back to the first scene and no decision is recorded.
void HouseLoading::Play(unsigned long long seed, int houseDifficulty, const std::string& text) {
    // A random house is the player's pick for this level only: the level selector forgets it.
    if (!HouseSlot::Keep(slot, seed, houseDifficulty, text, random ? 2 : 0)) return Leave();
    Input().RecordDecision(
        recordedHouse, {{"slot", slot}, {"seed", seed}, {"difficulty", houseDifficulty}, {"house", text}});
    // When Proven calls, `text` lives in this queue, so clearing it any earlier would leave the
    // lines above with a dangling reference.
    candidates.clear();
    hh::SceneManager::LoadScene(gameScene);
}

void HouseLoading::GiveUp() {
    hh::Debug::LogError("HouseLoading: the bot won none of {} houses; back to the first scene", dropped);
    // An entry without a house marks giving up; TakeRecorded tells the two endings apart by that.
    Input().RecordDecision(recordedHouse, {{"slot", slot}, {"dropped", dropped}});
    Leave();
}

// Update has already ruled out Running and Won, so an outcome other than Lost is logged as a proof
// that did not run.
void HouseLoading::Dropped(const Candidate& candidate) {
    ++dropped;
    hh::Debug::Log("House {} (difficulty {}) dropped: {}", candidate.seed, difficulty,
                   candidate.proof->Result() == HouseProof::Outcome::Lost ? "the bot did not win it in time"
                                                                          : "the proof did not run");
}

// Resets the request so that a random pick does not carry over to the next visit.
void HouseLoading::Leave() {
    candidates.clear();
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, 0);
    hh::SceneManager::LoadScene(0);
}

void HouseLoading::FollowRecording() {
    hh::ScriptedInput& script = Input().Script();
    auto next = script.NextDecision(recordedHouse);
    std::string wrong = next ? Mismatch(next->value, next->framesAway)
                             : fmt::format("the run recorded no house for {}", SlotName(slot));
    // Checked in each frame, so a replay at the wrong slot stops at once, not when the house is
    // due.
    if (!wrong.empty()) return script.StopReplay(wrong);
    ++replayedFrames;
    if (next->framesAway == 0) {
        script.TakeDecision(recordedHouse);
        return TakeRecorded(next->value);
    }
    // With 100 frames to go the first frame shows 1/101 and the next 2/101: one count rises as the
    // other falls, so the total holds.
    if (bar)
        bar->fillAmount =
            static_cast<float>(replayedFrames) / static_cast<float>(replayedFrames + next->framesAway);
    if (label) label->text = "Building a house";
}

std::string HouseLoading::Mismatch(const nlohmann::json& decided, long long framesAway) const {
    if (!decided.is_object() || !decided.contains("slot") || !decided["slot"].is_number_integer())
        return "a recorded house has no slot";
    int recordedSlot = decided["slot"].get<int>();
    if (recordedSlot != slot)
        return fmt::format("the next recorded house stands for {}, the replay loads {}",
                           SlotName(recordedSlot), SlotName(slot));
    if (framesAway < 0)
        return fmt::format(
            "the recorded house for {} was due {} frames before the replay reached the loading",
            SlotName(slot), -framesAway);
    // The house itself is read once it is due.
    return framesAway > 0 ? std::string() : BrokenHouse(decided);
}

// TakeRecorded reads these values with get, which throws on a mismatched type such as a text for a
// number, so the types are checked here first. A missing house is accepted when a whole dropped
// count stands in its place.
std::string HouseLoading::BrokenHouse(const nlohmann::json& decided) const {
    if (!decided.contains("house"))
        return decided.contains("dropped") && decided["dropped"].is_number_integer()
                   ? std::string()
                   : fmt::format(
                         "the recorded end of the loading for {} has no house and no count of dropped seeds",
                         SlotName(slot));
    const nlohmann::json& house = decided["house"];
    // A parsed -1 is an integer to the JSON library but not an unsigned one, so a negative seed is
    // refused while a negative difficulty passes.
    if (!house.is_string() || !decided.contains("seed") || !decided["seed"].is_number_unsigned() ||
        !decided.contains("difficulty") || !decided["difficulty"].is_number_integer())
        return fmt::format(
            "the recorded house for {}: expected \"house\" (a text), \"seed\" and \"difficulty\"",
            SlotName(slot));
    std::string why;
    auto level = hh::Content::ParseJson(house.get<std::string>(), why);
    if (!level || !level->is_object())
        return fmt::format("the recorded house for {} is not a level ({})", SlotName(slot),
                           why.empty() ? "expected an object" : why);
    return {};
}

void HouseLoading::TakeRecorded(const nlohmann::json& decided) {
    if (!decided.contains("house")) {
        // Set before GiveUp, which logs and records this count.
        dropped = decided["dropped"].get<int>();
        return GiveUp();
    }
    auto seed = decided["seed"].get<unsigned long long>();
    int houseDifficulty = decided["difficulty"].get<int>();
    hh::Debug::Log("House {} (difficulty {}) as the recorded run kept it", seed, houseDifficulty);
    Play(seed, houseDifficulty, decided["house"].get<std::string>());
}

// Registers the settings by name; running state such as the slot and the candidates is left out.
void HouseLoading::Describe(hh::TypeBuilder<HouseLoading>& type) {
    type.Field("bar", &HouseLoading::bar)
        .Field("label", &HouseLoading::label)
        .Field("gameScene", &HouseLoading::gameScene)
        .Field("maxAttempts", &HouseLoading::maxAttempts)
        .Field("parallel", &HouseLoading::parallel)
        .Field("proofRuns", &HouseLoading::proofRuns)
        .Field("idleMilliseconds", &HouseLoading::idleMilliseconds);
}
