#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// Lays the grid's child cells out in rows, 2 units apart, and names them by index.
class GameGridEditor : public hh::Behaviour {
public:
    // Cells along each side.
    int size = 40;

    static void Describe(hh::TypeBuilder<GameGridEditor>& type);

    // Before the first frame: size x size children, row by row.
    void Start() override;
};
