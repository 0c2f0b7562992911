/*
 * Places a square of child cells once at the start, taking the children in their existing order
 * and renaming each after its index.
 */
#include "grid/GameGridEditor.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {

constexpr float spacing = 2;

}  // namespace

void GameGridEditor::Describe(hh::TypeBuilder<GameGridEditor>& type) {
    type.Field("size", &GameGridEditor::size);
}

void GameGridEditor::Start() {
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            // Children run along j first: with size 40, i = 1 and j = 2 give child 42 at (2, 0,
            // -4).
            int index = i * size + j;
            // From 0, not negated: the first row reads 0.00, never -0.00.
            hh::Vector3 position{spacing * static_cast<float>(i), 0, 0.0f - spacing * static_cast<float>(j)};
            hh::Debug::Log("child index {} placed in : ({:.2f}, {:.2f}, {:.2f})", index, position.x,
                           position.y, position.z);
            // Stops at the first gap; cells already placed stay as they are, and children beyond
            // size x size are left untouched.
            if (static_cast<size_t>(index) >= transform().ChildCount()) {
                hh::Debug::LogError(
                    "GameGridEditor: child {} is missing; {} x {} cells need as many children", index, size,
                    size);
                return;
            }
            hh::Transform& cell = *transform().GetChild(static_cast<size_t>(index));
            cell.gameObject().name = "cell - " + std::to_string(index);
            cell.SetLocalPosition(position);
        }
    }
}
