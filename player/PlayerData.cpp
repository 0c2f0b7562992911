/*
 * Offers two fields to the content and looks up the other parts on its own object once; PlayerMove
 * tests the animation and the carrier, as a character may lack them.
 */
#include "player/PlayerData.h"

#include "heist/PlayerPickupTrigger.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerAnimation.h"

void PlayerData::Describe(hh::TypeBuilder<PlayerData>& type) {
    type.Field("speedMultiplier", &PlayerData::speedMultiplier)
        .Field("pickupTrigger", &PlayerData::pickupTrigger);
}

void PlayerData::Awake() {
    rb = GetComponent<hh::Rigidbody>();
    playerAnimation = GetComponent<PlayerAnimation>();
    taker = GetComponent<PlayerTaker>();
}
