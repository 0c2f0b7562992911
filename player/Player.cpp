/*
 * Registers the character's singleton and caches the data component beside it.
 */
#include "player/Player.h"

#include "player/PlayerData.h"

void Player::Awake() {
    Singleton::Awake();
    data = GetComponent<PlayerData>();
}
