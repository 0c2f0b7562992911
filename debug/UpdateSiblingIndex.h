#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// Moves its transform to place `id` among its siblings three seconds after the start, which
// settles the drawing order of UI built by other start steps.
class UpdateSiblingIndex : public hh::Behaviour {
public:
    int id = 0;

    static void Describe(hh::TypeBuilder<UpdateSiblingIndex>& type);

    void Start() override;
    // Places the transform at `id` among its parent's children (past the end: last).
    void UpdateSibling();
};
