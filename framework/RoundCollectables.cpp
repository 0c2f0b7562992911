/*
 * Ties each count to the field name the type registry knows it by; renaming a string changes that
 * name, not the member.
 */
#include "framework/RoundCollectables.h"

void RoundCollectables::Describe(hh::TypeBuilder<RoundCollectables>& type) {
    type.Field("allCurrencies", &RoundCollectables::allCurrencies)
        .Field("currency", &RoundCollectables::currency)
        .Field("building", &RoundCollectables::building)
        .Field("people", &RoundCollectables::people)
        .Field("vehicle", &RoundCollectables::vehicle);
}
