#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class GameObject;
}

class GridBlock;

// Lays out a rectangular grid of cloned blocks and answers which block lies nearest a position.
class GridGenerator : public TarvuUtility::Singleton<GridGenerator> {
public:
    hh::Ref<hh::GameObject> gridTemplate;
    int rows = 0;
    int columns = 0;
    float gridSpacing = 1;
    hh::Vector3 gridOffset{0};
    // Row by row: block (row, col) is at row * columns + col.
    std::vector<hh::Ref<GridBlock>> blocks;

    static void Describe(hh::TypeBuilder<GridGenerator>& type);

    void Start() override;

    void GenerateGrid();
    // The nearest block; the earlier of equal distances. Needs at least one block.
    GridBlock* GetGridBlock(const hh::Vector3& pos) const;
};
