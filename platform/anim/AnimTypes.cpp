/*
 * Hooks animation into the engine by giving the asset store a controller loader and the type
 * registry the Animator component.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

void RegisterAnimTypes(TypeRegistry& registry) {
    AssetStore::Global().AddLoader<AnimatorController>(AnimatorController::LoadAsset);
    registry.Add<Animator>("Animator");
}

}  // namespace hh
