#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiMesh.h"

namespace hh {

class GraphicsContext;

// Draws the screen canvases over the frame, after the 3D scene: every graphic becomes a quad of
// one batch, drawn in one call by a small shader that shapes rectangles, rounded rectangles,
// circles, rings, arrows and fills, and samples the font atlases for glyphs. It draws only into
// the GL context it was given (UseGraphics) while that context is current; without one it does
// nothing, so logic tests need no GPU.
class UIRenderSystem : public EngineSystem {
public:
    UIRenderSystem();
    ~UIRenderSystem() override;

    // Draws into this context from now on; its shader header fits the sources to GL or GLES.
    void UseGraphics(const GraphicsContext& context);
    void Render() override;

    // The frame's UI quads in drawing order, as they would be drawn now.
    static void BuildMesh(UiMesh& mesh);

    int LastDrawCalls() const { return lastDrawCalls; }
    size_t LastQuadCount() const { return lastQuadCount; }

private:
    struct Gpu;
    void Draw();

    std::unique_ptr<Gpu> gpu;
    std::string shaderHeader;
    void* glContext = nullptr;
    UiMesh mesh;
    int lastDrawCalls = 0;
    size_t lastQuadCount = 0;
};

}  // namespace hh
