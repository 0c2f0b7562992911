/*
 * Makes the rendering types known to the engine: loaders for materials and models go to the asset
 * store, component types to the registry under their names.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/AssetStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/DiscShape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderContent.h"

namespace hh {

void RegisterRenderTypes(TypeRegistry& registry) {
    // The store is global while the registry is the caller's, so a call for a second registry adds
    // both loaders to the same store again.
    AssetStore::Global().AddLoader<Material>(LoadMaterial);
    AssetStore::Global().AddLoader<Model>(LoadModel);
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<Renderer>("Renderer");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<DiscShape>("DiscShape");
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace hh
