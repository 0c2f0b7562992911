#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

class NavGrid;

// A box that carves its cells out of the navigation grid while it is active and enabled, following its
// transform; disabling or destroying it frees them again.
class NavMeshObstacle : public Behaviour {
public:
    Vector3 center{0};  // local space
    Vector3 size{1};    // local space
    bool carving = true;

    static void Describe(TypeBuilder<NavMeshObstacle>& type);

    void OnEnable() override;
    void OnDisable() override;

    // The world box that holds the local box as its transform places it.
    Bounds WorldBounds() const;
    bool IsCarved() const { return carveId >= 0; }

    // Brings the carving up to date with the transform and fields; the NavSystem calls it each frame.
    void Sync(NavGrid& grid);
    // Frees the carved cells.
    void Release(NavGrid& grid);

private:
    int carveId = -1;
    uint64_t carvedStamp = 0;
    Vector3 carvedCenter{0};
    Vector3 carvedSize{0};
};

}  // namespace hh
