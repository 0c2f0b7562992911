#pragma once

#include <memory>

#include "platform/render/GraphicsContext.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// A TestWorld whose render system draws into an offscreen GL context of the given API.
class RenderWorld : public TestWorld {
protected:
    void StartGpu(GraphicsContext::Api api, int width = 270, int height = 480);
    void TearDown() override;

    RenderSystem& Render() { return *engine->GetSystem<RenderSystem>(); }
    // Renders one frame and reads it back.
    PixelImage Frame();

    std::unique_ptr<GraphicsContext> context;
};

// Brightness of a pixel, 0..1.
float Luminance(const Color& c);

}  // namespace hh::test
