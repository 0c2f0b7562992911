/*
 * A null parent makes the transform a root.
 */
#include "debug/ParentNULL.h"

#include "platform/core/Transform.h"

void ParentNULL::Start() {
    transform().SetParent(nullptr, true);
}
