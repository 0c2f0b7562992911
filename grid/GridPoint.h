#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class NoiseWall;

// A placement point of a grid cell: the centre or a side. A point under a wall piece whose
// removal opens a noise source stops that noise while something stands on it.
class GridPoint : public hh::Behaviour {
public:
    bool StopsNoise = false;
    hh::Ref<NoiseWall> noiseWall;

    static void Describe(hh::TypeBuilder<GridPoint>& type);

    // A noise-stopping point starts occupied and finds the wall piece above it.
    void Start() override;

    bool occupied() const { return _occupied; }
    // Also starts (free) or stops (occupied) the noise of a noise-stopping point's opening.
    void SetOccupied(bool value);

private:
    bool _occupied = false;
};
