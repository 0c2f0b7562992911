/*
 * Carries the player's wish for a random house to the loading scene through stored preferences,
 * and clears it later.
 */
#include "housegen/RandomHouseButton.h"

#include "housegen/HouseSlot.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

void RandomHouseButton::Awake() {
    if (hh::PlayerPrefs::GetInt(HouseSlot::HOUSE_REQUEST) != 2) return;
    // The slot goes first: a stop between the writes leaves the request at 2, so the next Awake
    // clears again.
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_SLOT, 0);
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, 0);
}

void RandomHouseButton::BtnRandomHouse() {
    hh::PlayerPrefs::SetInt(HouseSlot::HOUSE_REQUEST, 1);
    hh::SceneManager::LoadScene(loadingScene);
}

void RandomHouseButton::Describe(hh::TypeBuilder<RandomHouseButton>& type) {
    type.Field("loadingScene", &RandomHouseButton::loadingScene)
        .Method("BtnRandomHouse", &RandomHouseButton::BtnRandomHouse);
}
