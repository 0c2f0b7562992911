/*
 * Disables the renderer component alone; the object itself stays active.
 */
#include "debug/NoRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

void NoRenderer::Describe(hh::TypeBuilder<NoRenderer>& type) {
    type.Field("disable", &NoRenderer::disable);
}

void NoRenderer::Awake() {
    // Read only here, so changing `disable` after Awake has no effect.
    if (disable) return;
    auto* renderer = GetComponent<hh::Renderer>();
    if (!renderer) {
        hh::Debug::LogError("NoRenderer on '{}': the object has no renderer", gameObject().name);
        return;
    }
    renderer->SetEnabled(false);
}
