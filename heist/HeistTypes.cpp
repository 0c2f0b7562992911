#include "heist/HeistTypes.h"

#include "heist/GridBlock.h"
#include "heist/GridGenerator.h"
#include "platform/core/TypeRegistry.h"

void RegisterHeistTypes(hh::TypeRegistry& registry) {
    registry.Add<GridGenerator>("GridGenerator");
    registry.Add<GridBlock>("GridBlock");
}
