#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace hh {

// The window (or offscreen surface) and its OpenGL context. Offscreen uses SDL's offscreen
// driver: a real GL context over EGL with no display, for tests, screenshots and the bot.
class GraphicsContext {
public:
    enum class Api { OpenGL33, OpenGLES30 };
    struct Settings {
        int width = 540;
        int height = 960;
        bool offscreen = false;
        bool visible = true;
        Api api = Api::OpenGL33;
        std::string title = "homeheist";
    };

    // Null (after one log line) when no context can be made.
    static std::unique_ptr<GraphicsContext> Create(const Settings& settings);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    bool IsES() const { return settings.api == Api::OpenGLES30; }
    bool IsOffscreen() const { return settings.offscreen; }
    SDL_Window* Window() const { return window; }
    // Drawable size in pixels; also written to Screen.
    void RefreshSize();
    void Present();
    // "#version 330 core" or "#version 300 es" with precision, for shader sources.
    std::string ShaderHeader() const;

    // True when there is no display to open a window on.
    static bool NoDisplay();

private:
    explicit GraphicsContext(const Settings& settings) : settings(settings) {}
    Settings settings;
    SDL_Window* window = nullptr;
    void* context = nullptr;
};

}  // namespace hh
