#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// The round's collectable counts; the heads-up counter counts up to `currency`.
class RoundCollectables : public hh::Behaviour {
public:
    int GetCurrency() const { return currency; }
    // What was collected beyond the starting currency.
    int GetAllCurrencies() const { return allCurrencies - 500; }

    static void Describe(hh::TypeBuilder<RoundCollectables>& type);

private:
    int allCurrencies = 0;
    int currency = 500;
    int building = 0;
    int people = 0;
    int vehicle = 0;
};
