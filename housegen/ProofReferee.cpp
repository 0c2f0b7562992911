/*
 * Watches the bot's run inside the child process and prints the lines that
 * HouseProof::Child::TakeLine parses. Start makes the object, Update checks for an ending every
 * frame, and Verdict or TimeUp prints the last line and quits. The wording here and the patterns
 * there must change together.
 */
#include "housegen/ProofReferee.h"

#include "autoplay/AutoplayRun.h"
#include "housegen/HouseLoading.h"
#include "housegen/HouseProof.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

constexpr float reportEvery = 2;

}  // namespace

ProofReferee& ProofReferee::Start(hh::Engine& engine, float timeLimit) {
    hh::GameObject* object = hh::GameObject::Create("ProofReferee");
    engine.DontDestroyOnLoad(*object);
    ProofReferee& referee = *object->AddComponent<ProofReferee>();
    referee.timeLimit = timeLimit;
    return referee;
}

void ProofReferee::Update() {
    // Update may run again before the quit takes effect; this keeps a second verdict from being
    // printed.
    if (over) return;
    played += hh::Time::deltaTime;
    if (!run) run = hh::FindObjectOfType<AutoplayRun>();
    // The house did not load as a level: the game went on to prove another.
    if (hh::FindObjectOfType<HouseLoading>()) return Verdict(false, played);
    // Checked before the limit, so a round that ends in the very frame that passes it still
    // counts.
    if (run && !run->Rounds().empty())
        return Verdict(run->Rounds().front().won, run->Rounds().front().seconds);
    if (played > timeLimit) return TimeUp();
    // Starts at 0, so the first report comes at once.
    if ((reportIn -= hh::Time::deltaTime) > 0) return;
    reportIn = reportEvery;
    hh::Debug::Log("{}played {:.1f}", HouseProof::linePrefix, played);
}

void ProofReferee::TimeUp() {
    over = true;
    // How far the bot came tells a house it nearly won from one where it was stuck.
    int delivered = run ? run->Current().delivered : 0, targets = run ? run->Current().targets : 0;
    hh::Debug::Log("{}lost in {:.1f}, delivered {} of {}", HouseProof::linePrefix, played, delivered,
                   targets);
    hh::Application::Quit();
}

void ProofReferee::Verdict(bool won, float seconds) {
    over = true;
    hh::Debug::Log("{}{} in {:.1f}", HouseProof::linePrefix, won ? "won" : "lost", seconds);
    hh::Application::Quit();
}
