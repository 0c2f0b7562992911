#pragma once

#include "platform/core/Ref.h"

namespace hh {

class GameObject;

// The inspector's lines in the 3D view, added to each camera's immediate drawing: the selected
// object's outline, the physics colliders as wireframes, the walkable cells of the navigation grid.
struct DebugOverlays {
    bool colliders = false;
    bool navigationGrid = false;
    Ref<GameObject> selection;

    // Draws what is switched on, and the selection's outline when `outline` (per camera).
    void Draw(bool outline) const;
};

}  // namespace hh
