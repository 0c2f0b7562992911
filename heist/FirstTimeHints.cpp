/*
 * Leads the player through four hints, with `learnt` serving both as the number of finished steps
 * and as the index of the current one. Each frame Update measures movement and tests the current
 * step; on success it stores the new count and clears the distance before showing the next text.
 * If Start finds no view or no carrier, or the number of texts is not four, Update returns at
 * once.
 */
#include "heist/FirstTimeHints.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "framework/GameplayManager.h"
#include "framework/SaveData.h"
#include "heist/ItemManager.h"
#include "heist/ItemTarget.h"
#include "heist/PlayerTaker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "ui/UiHint.h"

namespace {

constexpr int StepCount = 4;

}  // namespace

void FirstTimeHints::Start() {
    // A stored number outside 0 to 4 would index past the texts or match no step.
    learnt = std::clamp(SaveData::Instance().GetHintsLearnt(), 0, StepCount);
    view = hh::FindObjectOfType<UiHint>(true);
    carrier = hh::FindObjectOfType<PlayerTaker>();
    if (!view) hh::Debug::LogError("FirstTimeHints: the scene has no UiHint; the hints stay hidden");
    if (!carrier)
        hh::Debug::LogError("FirstTimeHints: the level has no player's carrier; the hints stay hidden");
    if (static_cast<int>(hints.size()) != StepCount)
        hh::Debug::LogError("FirstTimeHints: expected {} hints, got {}; the hints stay hidden", StepCount,
                            hints.size());
}

void FirstTimeHints::Update() {
    if (!view || !carrier || static_cast<int>(hints.size()) != StepCount) return;
    if (!Playing() || learnt >= StepCount) {
        view->Hide();
        return;
    }
    Track();
    if (Done(Current())) {
        SaveData::Instance().SaveHintsLearnt(++learnt);
        // Carry measures its own distance, so the ground covered while learning to walk must not
        // count toward it.
        travelled = 0;
    }
    // Tested again because the step just finished may have been the last, and hints[4] does not
    // exist.
    if (learnt >= StepCount) {
        view->Hide();
        return;
    }
    view->Show(hints[learnt]);
}

bool FirstTimeHints::Playing() const {
    const GameplayManager& round = GameplayManager::Instance();
    return round.gameStarted && !round.gameIsOver;
}

bool FirstTimeHints::Holding() const {
    return carrier->pickedUp;
}

bool FirstTimeHints::Done(Step step) const {
    switch (step) {
        case Step::Walk:
            return travelled >= learnDistance;
        case Step::PickUp:
            return Holding();
        case Step::Carry:
            return Holding() && travelled >= learnDistance;
        case Step::Deliver:
            // Reads the targets' state rather than waiting for an event, so a delivery made during
            // an earlier step counts as long as its target is still done.
            return std::ranges::any_of(
                ItemManager::Instance().targets,
                [](const hh::Ref<ItemTarget>& target) { return target && target->done; });
        case Step::Count:
            break;
    }
    return true;
}

// Adds the ground the character covered since the last frame: any walk while learning to walk,
// only a walk with an item while learning to carry.
void FirstTimeHints::Track() {
    // The carrier sits on the character's root, which moves with him.
    hh::Vector3 position = carrier->transform().Position();
    position.y = 0;
    const bool counts = Current() == Step::Walk || (Current() == Step::Carry && Holding());
    if (tracking && counts) travelled += glm::distance(position, lastPosition);
    // Updated even when the distance does not count; otherwise the way walked empty-handed would
    // be added in one lump when carrying begins.
    lastPosition = position;
    tracking = true;
}

void FirstTimeHints::Describe(hh::TypeBuilder<FirstTimeHints>& type) {
    type.Field("hints", &FirstTimeHints::hints).Field("learnDistance", &FirstTimeHints::learnDistance);
}
