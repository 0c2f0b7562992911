/*
 * Fades the house walls as the character enters and leaves a trigger; `triggeredBrain` holds who
 * is inside and doubles as the inside flag.
 */
#include "grid/TriggerHouseIntrerior.h"

#include "grid/ControlWallsVisibilty.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "player/PlayerBrain.h"

void TriggerHouseIntrerior::OnTriggerEnter(hh::Collider& other) {
    hh::Debug::Log(other.gameObject().name);
    // Another collider entering while the character is inside must not start the fade again.
    if (triggeredBrain) return;
    if (auto* brain = other.GetComponent<PlayerBrain>()) {
        triggeredBrain = brain;
        ControlWallsVisibilty::Instance().FadeOutWalls();
    }
}

void TriggerHouseIntrerior::OnTriggerExit(hh::Collider& other) {
    if (!triggeredBrain || !other.GetComponent<PlayerBrain>()) return;
    triggeredBrain = nullptr;
    ControlWallsVisibilty::Instance().FadeInWalls();
}
