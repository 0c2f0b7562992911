#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.Add<Animator>("Animator");
}

}  // namespace hh
