#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// Switches off its object's renderer when created, unless `disable` is set.
class NoRenderer : public hh::Behaviour {
public:
    bool disable = false;

    static void Describe(hh::TypeBuilder<NoRenderer>& type);

    void Awake() override;
};
