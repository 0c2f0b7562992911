#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GridGenerator;

// One block of a generated grid.
class GridBlock : public hh::Behaviour {
public:
    hh::Ref<GridGenerator> gridGenerator;
};
