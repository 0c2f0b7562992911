/*
 * Switches the grid's materials at once between their stored colours and fully transparent black.
 * After Awake has hidden them, the player's phase event drives ChangeGrid, which leaves the
 * colours alone in other phases.
 */
#include "grid/GridController.h"

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContent.h"
#include "player/PlayerBrain.h"

namespace {

constexpr int gridLayers = 2;

}  // namespace

void GridController::Describe(hh::TypeBuilder<GridController>& type) {
    type.Field("gridColors", &GridController::gridColors)
        .Field("gridMaterials", &GridController::gridMaterials);
}

void GridController::Awake() {
    FadeOut();
}

void GridController::Start() {
    // The event may outlive this component, so the handler tests the reference first.
    hh::Ref<GridController> self = this;
    PlayerBrain::Instance().OnPhaseChange += [self](PlayerPhase phase) {
        if (self) self->ChangeGrid(phase);
    };
}

void GridController::ChangeGrid(PlayerPhase phase) {
    if (phase == PlayerPhase::EmptyHands) FadeOut();
    if (phase == PlayerPhase::Holding) FadeIn();
}

void GridController::FadeOut() {
    // at() throws if a list holds fewer than two entries.
    for (int k = 0; k < gridLayers; ++k) gridMaterials.at(k)->color = hh::Color{0, 0, 0, 0};
}

void GridController::FadeIn() {
    for (int k = 0; k < gridLayers; ++k) gridMaterials.at(k)->color = gridColors.at(k);
}
