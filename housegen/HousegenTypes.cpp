/*
 * Ties each generated-house component to a string equal to its class name; renaming a string
 * breaks any data that still uses the old one.
 */
#include "housegen/HousegenTypes.h"

#include "housegen/GeneratedHouse.h"
#include "housegen/HouseLoading.h"
#include "housegen/ProofReferee.h"
#include "housegen/RandomHouseButton.h"
#include "platform/core/TypeRegistry.h"

void RegisterHousegenTypes(hh::TypeRegistry& registry) {
    registry.Add<GeneratedHouse>("GeneratedHouse");
    registry.Add<HouseLoading>("HouseLoading");
    registry.Add<RandomHouseButton>("RandomHouseButton");
    registry.Add<ProofReferee>("ProofReferee");
}
