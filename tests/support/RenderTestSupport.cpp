/*
 * Attaches an offscreen graphics context to a test world and reads back rendered frames; StartGpu
 * comes before Frame.
 */
#include "tests/support/RenderTestSupport.h"

namespace hh::test {

void RenderWorld::StartGpu(GraphicsContext::Api api, int width, int height) {
    GraphicsContext::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.api = api;
    context = GraphicsContext::Create(settings);
    // If creation fails, context stays null and nothing is attached.
    if (context) Render().Attach(context.get());
}

void RenderWorld::TearDown() {
    // Detached first, so the renderer never holds a destroyed context.
    if (engine) Render().Attach(nullptr);
    TestWorld::TearDown();
    context.reset();
}

PixelImage RenderWorld::Frame() {
    StepFrames(1);
    return Render().ReadFrame();
}

float Luminance(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace hh::test
