#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {

// The shipped game drawn offscreen when a GL context can be had, so that a run can keep pictures
// of its moments in HH_SHOTS_DIR.
class DrawnShippedGame : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        GraphicsContext::Settings settings;
        settings.width = Screen::width;
        settings.height = Screen::height;
        settings.offscreen = true;
        context = GraphicsContext::Create(settings);
        if (!context) return;
        engine->GetSystem<RenderSystem>()->Attach(context.get());
        engine->GetSystem<RenderSystem>()->drawOnlyCaptures = true;
    }
    void TearDown() override {
        if (context) engine->GetSystem<RenderSystem>()->Attach(nullptr);
        ShippedGame::TearDown();
        context.reset();
    }

    // A picture of the next frame, kept in HH_SHOTS_DIR when it is set.
    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("HH_SHOTS_DIR");
        if (!context || !dir) return;
        std::filesystem::create_directories(dir);
        engine->GetSystem<RenderSystem>()->RequestCapture(
            (std::filesystem::path(dir) / (name + ".png")).string());
        StepFrames(1);
    }

    std::unique_ptr<GraphicsContext> context;
};

}  // namespace hh::test
