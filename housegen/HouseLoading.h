#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "housegen/HouseProof.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Image;
class Text;
}  // namespace hh

// The loading scene of generated houses: builds houses for the level to play from its seeds in
// turn, has the bot prove them in the background (HouseProof, `parallel` at a time) while a bar
// fills, drops a house the bot did not win, keeps the first one of the seed order it won
// (HouseSlot) and loads the game scene. The back key returns to the first scene. A recorded run
// keeps what the loading decided and in which frame; its replay proves nothing and does the same
// in the same frame.
class HouseLoading : public hh::Behaviour {
public:
    hh::Ref<hh::Image> bar;
    hh::Ref<hh::Text> label;
    std::string gameScene = "Game";
    // Seeds tried before the player is sent back to the first scene.
    int maxAttempts = 12;
    int parallel = 2;
    // Children that each must win a house, with random numbers of their own, for it to count.
    int proofRuns = 2;
    // A frame's rest while the proofs run.
    int idleMilliseconds = 5;

    // Simulated seconds the bot has to win a house of `items` pieces.
    static float TimeLimit(int items);

    void Start() override;
    void Update() override;

    static void Describe(hh::TypeBuilder<HouseLoading>& type);

private:
    struct Candidate {
        unsigned long long seed = 0;
        std::string text;
        std::unique_ptr<HouseProof> proof;
    };

    void StartCandidate();
    void Proven(const Candidate& candidate);
    void Dropped(const Candidate& candidate);
    // Keeps the house for the slot and loads the game scene.
    void Play(unsigned long long seed, int houseDifficulty, const std::string& text);
    void GiveUp();
    void Leave();
    // In a replay that carries the run's decisions: what the run decided, in the frame it did.
    void FollowRecording();
    // What is wrong with the recorded decision for the slot, `framesAway` from now; empty: nothing.
    std::string Mismatch(const nlohmann::json& decided, long long framesAway) const;
    // What is wrong with the recorded house (or the recorded giving up) that is due; empty: nothing.
    std::string BrokenHouse(const nlohmann::json& decided) const;
    void TakeRecorded(const nlohmann::json& decided);

    int slot = 0;
    int difficulty = 1;
    bool random = false;
    unsigned long long randomBase = 0;
    int started = 0;
    int dropped = 0;
    std::deque<Candidate> candidates;  // in seed order
    long long replayedFrames = 0;
};
