#pragma once

#include "platform/core/Component.h"

// Detaches its transform from its parent before the first frame, keeping its world pose.
class ParentNULL : public hh::Behaviour {
public:
    void Start() override;
};
