/*
 * Passes a screenshot request to the current engine's render system; with no engine or no such
 * system, it logs a warning and requests nothing.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace hh {

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    RenderSystem* system = Engine::Current() ? Engine::Current()->GetSystem<RenderSystem>() : nullptr;
    if (!system) {
        Debug::LogWarning("Screenshot {} skipped: nothing renders", path);
        return;
    }
    system->RequestCapture(path, superSize);
}

}  // namespace hh
