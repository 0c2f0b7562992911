#pragma once

#include <memory>
#include <string>

#include "housegen/HouseProof.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Image;
class Text;
}  // namespace hh

// The loading scene of generated houses: builds a house for the level to play, has the bot prove
// it in the background (HouseProof) while a bar fills, drops a house the bot did not win and tries
// the next seed, keeps the first one won (HouseSlot) and loads the game scene. The back key
// returns to the first scene.
class HouseLoading : public hh::Behaviour {
public:
    hh::Ref<hh::Image> bar;
    hh::Ref<hh::Text> label;
    std::string gameScene = "Game";
    // Seeds tried before the player is sent back to the first scene.
    int maxAttempts = 12;

    // Simulated seconds the bot has to win a house of `items` pieces.
    static float TimeLimit(int items);

    void Start() override;
    void Update() override;

    static void Describe(hh::TypeBuilder<HouseLoading>& type);

private:
    void Prove();
    void Proven();
    void Dropped(HouseProof::Outcome outcome);
    void Leave();

    int slot = 0;
    int difficulty = 1;
    bool random = false;
    unsigned long long randomBase = 0;
    int attempt = 0;
    unsigned long long seed = 0;
    std::string text;
    std::unique_ptr<HouseProof> proof;
};
