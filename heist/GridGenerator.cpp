/*
 * Builds a grid of clones at start and answers which block lies nearest a position. GenerateGrid
 * puts the clones under this object, gives each block a reference back to the generator and
 * collects it in `blocks`. GetGridBlock searches that list, so it returns null until the grid has
 * been built.
 */
#include "heist/GridGenerator.h"

#include <glm/geometric.hpp>

#include "heist/GridBlock.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

void GridGenerator::Describe(hh::TypeBuilder<GridGenerator>& type) {
    type.Field("gridTemplate", &GridGenerator::gridTemplate)
        .Field("rows", &GridGenerator::rows)
        .Field("columns", &GridGenerator::columns)
        .Field("gridSpacing", &GridGenerator::gridSpacing)
        .Field("gridOffset", &GridGenerator::gridOffset);
}

void GridGenerator::Start() {
    GenerateGrid();
}

void GridGenerator::GenerateGrid() {
    if (rows <= 0 || columns <= 0) return;
    // Checked once on the template, since the loop uses each clone's block without a test.
    if (!gridTemplate->GetComponent<GridBlock>()) {
        hh::Debug::LogError("GridGenerator: the grid template {0} has no GridBlock", gridTemplate->name);
        return;
    }
    hh::Vector3 origin = transform().Position();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            // Columns run along x and rows along z: with spacing 2 and no offset, row 1, column 3
            // lies at origin + (6, 0, 2).
            hh::Vector3 position = origin + hh::Vector3(gridSpacing * float(col) + gridOffset.x, gridOffset.y,
                                                        gridSpacing * float(row) + gridOffset.z);
            hh::GameObject* clone = hh::Instantiate(*gridTemplate, position, hh::Quaternion(1, 0, 0, 0));
            if (!clone) continue;
            clone->transform().SetParent(&transform(), true);
            GridBlock* block = clone->GetComponent<GridBlock>();
            block->gridGenerator = this;
            blocks.emplace_back(block);
        }
    }
}

GridBlock* GridGenerator::GetGridBlock(const hh::Vector3& pos) const {
    GridBlock* candidate = nullptr;
    float best = 0;
    for (const hh::Ref<GridBlock>& block : blocks) {
        if (!block) continue;
        float d = glm::distance(pos, block->transform().Position());
        // Of equally near blocks the first generated wins. There is no distance limit, so a
        // position far outside the grid still gets a block.
        if (!candidate || d < best) {
            candidate = block.Get();
            best = d;
        }
    }
    return candidate;
}
