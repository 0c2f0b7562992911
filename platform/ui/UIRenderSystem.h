#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/UiMesh.h"

namespace hh {

class GraphicsContext;

// Draws the screen canvases over the frame, after the 3D scene: every graphic becomes a quad of
// one batch, drawn in one call by a small shader that shapes rectangles, rounded rectangles,
// circles, rings, arrows and fills, and samples the font atlases for glyphs. `Draw` draws into
// the bound framebuffer and viewport (screen pixels map onto the whole viewport, so a larger
// capture target gets a sharper UI); a frame pass of the renderer calls it, or, on its own, the
// system's Render step does for the context given to UseGraphics. Without a current GL context
// nothing is drawn, so logic tests need no GPU.
class UIRenderSystem : public EngineSystem {
public:
    UIRenderSystem();
    ~UIRenderSystem() override;

    // Draws in each Render step through `context` (null: stops); the context must outlive it.
    void UseGraphics(const GraphicsContext* context);
    void Render() override;
    // Draws the UI now with the context current on this thread.
    void Draw(const GraphicsContext& context);

    // The frame's UI quads in drawing order, as they would be drawn now.
    static void BuildMesh(UiMesh& mesh);

    int LastDrawCalls() const { return lastDrawCalls; }
    size_t LastQuadCount() const { return lastQuadCount; }

private:
    struct Gpu;
    void Submit();
    void ReleaseGpu();

    std::unique_ptr<Gpu> gpu;
    const GraphicsContext* graphics = nullptr;
    void* glContext = nullptr;  // the GL context the GPU objects belong to
    UiMesh mesh;
    int lastDrawCalls = 0;
    size_t lastQuadCount = 0;
};

}  // namespace hh
