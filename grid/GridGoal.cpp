/*
 * Checks every frame whether the grid house is furnished, until it once is. Start gathers the
 * furniture; Update recolours the marks, compares their count and the open noises with what the
 * HUD last showed, and calls Finish when all marks are filled and nothing is noisy. After that the
 * marks and text stay as they are.
 */
#include "grid/GridGoal.h"

#include <glm/geometric.hpp>

#include "grid/GridPoint.h"
#include "grid/ItemBase.h"
#include "grid/NoiseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/DiscShape.h"
#include "platform/ui/Text.h"

namespace {

constexpr float markReach = 0.1f;

hh::Vector2 Flat(const hh::Vector3& v) {
    return {v.x, v.z};
}

}  // namespace

void GridGoal::Describe(hh::TypeBuilder<GridGoal>& type) {
    type.Field("marks", &GridGoal::marks)
        .Field("filledColor", &GridGoal::filledColor)
        .Field("goalText", &GridGoal::goalText)
        .Field("finishedPanel", &GridGoal::finishedPanel);
}

void GridGoal::Start() {
    // Gathered once, so items created later do not count.
    for (ItemBase* item : hh::FindObjectsOfType<ItemBase>()) {
        if (item->category == ItemCategory::Common) furniture.emplace_back(item);
    }
    // The first mark's colour becomes the unfilled colour of all marks.
    if (!marks.empty() && marks.front()) openColor = marks.front()->color;
    if (finishedPanel) finishedPanel->SetActive(false);
}

void GridGoal::Update() {
    if (finished) return;
    int filled = 0;
    for (const hh::Ref<hh::DiscShape>& mark : marks) {
        bool full = IsFilled(*mark);
        mark->color = full ? filledColor : openColor;
        filled += full ? 1 : 0;
    }
    bool noisy = NoiseManager::Instance().currentNoisesCount > 0;
    if (filled == static_cast<int>(marks.size()) && !noisy) {
        Finish();
        return;
    }
    // The text is rebuilt only on a change; shownFilled starts at -1, so the first pass writes it.
    if (filled == shownFilled && noisy == shownNoisy) return;
    shownFilled = filled;
    shownNoisy = noisy;
    if (!goalText) return;
    goalText->text = noisy && filled == static_cast<int>(marks.size())
                         ? "Close the walls!"
                         : "Furniture " + std::to_string(filled) + " / " + std::to_string(marks.size());
}

int GridGoal::FilledMarks() const {
    int filled = 0;
    for (const hh::Ref<hh::DiscShape>& mark : marks) filled += mark && IsFilled(*mark) ? 1 : 0;
    return filled;
}

bool GridGoal::IsFilled(const hh::DiscShape& mark) const {
    hh::Vector2 at = Flat(mark.transform().Position());
    for (const hh::Ref<ItemBase>& item : furniture) {
        // Picking an item up clears onGround and only the landing sets it again, so a piece
        // carried or in flight fills no mark.
        if (!item || !item->onGround || !item->lastGridPoint) continue;
        // Height is ignored; the two must lie within 0.1 of each other on the floor plane.
        if (glm::distance(Flat(item->lastGridPoint->transform().Position()), at) < markReach) return true;
    }
    return false;
}

void GridGoal::Finish() {
    // Set before the event, so listeners already see the round as finished.
    finished = true;
    hh::Debug::Log("Grid house furnished");
    if (goalText) goalText->text = "House furnished!";
    if (finishedPanel) finishedPanel->SetActive(true);
    OnFinished.Invoke();
}
