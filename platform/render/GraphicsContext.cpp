#include "platform/render/GraphicsContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace hh {

bool GraphicsContext::NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return true;
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const Settings& settings) {
    if (settings.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A window system that could not open a window gives way to the offscreen driver.
        const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && std::string(driver) != "offscreen") SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError("Video could not start: {}", SDL_GetError());
        return nullptr;
    }
    // The GL driver stays loaded for the whole run: unloading and reloading it with every
    // context costs time and loses the driver's own allocations.
    static std::string loadedFor;
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && loadedFor != driver) {
        if (SDL_GL_LoadLibrary(nullptr) == 0) loadedFor = driver;
    }
    bool es = settings.api == Api::OpenGLES30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into the renderer's own targets and only their colour is copied into the
    // window's framebuffer, so it needs no depth or stencil of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<GraphicsContext> made(new GraphicsContext(settings));
    // Without a window system SDL picks its offscreen driver even for a window.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "offscreen") {
        made->settings.offscreen = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= made->settings.offscreen || !settings.visible ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    made->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!made->window) {
        Debug::LogError("Window could not open: {}", SDL_GetError());
        return nullptr;
    }
    made->context = SDL_GL_CreateContext(made->window);
    if (!made->context) {
        Debug::LogError("OpenGL context could not be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(made->window, made->context);
    SDL_GL_SetSwapInterval(0);
    made->RefreshSize();
    Debug::Log("Graphics: {} on {} ({}x{}{})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), Screen::width, Screen::height,
               made->settings.offscreen ? ", offscreen" : "");
    return made;
}

GraphicsContext::~GraphicsContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

void GraphicsContext::RefreshSize() {
    int w = settings.width, h = settings.height;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // The offscreen driver reports no drawable size of its own.
    Screen::width = w > 0 ? w : settings.width;
    Screen::height = h > 0 ? h : settings.height;
}

void GraphicsContext::Present() {
    SDL_GL_SwapWindow(window);
}

std::string GraphicsContext::ShaderHeader() const {
    return IsES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

}  // namespace hh
