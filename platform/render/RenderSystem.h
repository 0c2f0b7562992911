#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/ForwardRenderer.h"
#include "platform/render/GL.h"
#include "platform/render/PixelImage.h"

namespace hh {

class Camera;
class GraphicsContext;

// What an overlay pass draws into: the frame target, `width` x `height` pixels, which is
// `scale` times the screen size (screenshots may render larger than the screen).
struct OverlayTarget {
    int width = 0;
    int height = 0;
    float scale = 1;
};

// Draws the frame: for each enabled camera (by depth) the scene, then OnRenderObject immediate
// drawing (and gizmos when asked), then the overlay passes (UI) in their order; screenshots are
// read after all of them. Without a GraphicsContext it is the null renderer: cameras still run
// OnRenderObject (its immediate geometry is kept for inspection) but nothing touches a GPU, so
// logic tests need none.
class RenderSystem : public EngineSystem {
public:
    using OverlayPass = std::function<void(const OverlayTarget&)>;

    RenderSystem();
    ~RenderSystem() override;

    // Starts drawing through `context` (current on this thread), or stops with null. The context
    // must outlive the attachment: Attach(nullptr) releases the GPU objects while it is current.
    void Attach(GraphicsContext* context);
    bool HasGpu() const { return renderer != nullptr; }
    GraphicsContext* Context() const { return context; }

    void Render() override;

    // Adds a screen-space pass run after the scene and the immediate drawing, lower `order`
    // first (equal orders in the order added); returns its id. Runs only with a GPU.
    int AddOverlay(int order, OverlayPass pass);
    void RemoveOverlay(int id);

    // Writes the next rendered frame, at `superSize` times the screen size, to a PNG at `path`.
    void RequestCapture(std::string path, int superSize = 1);

    // Debug drawing of every behaviour's OnDrawGizmos after the immediate drawing.
    bool showGizmos = false;
    // The object whose subtree also draws its OnDrawGizmosSelected while gizmos are shown.
    Ref<GameObject> selection;
    // Raised in each camera's immediate drawing after the gizmos, shown or not: engine tools add
    // their own lines there.
    Event<> debugDrawing;
    // Only frames that a capture asks for reach the GPU; the others run as on the null renderer.
    // For headless runs, where nobody sees the other frames.
    bool drawOnlyCaptures = false;

    const RenderStats& Stats() const { return stats; }
    // The last frame as rendered (empty without a GPU).
    PixelImage ReadFrame() const;
    // The immediate geometry of the last frame's last camera.
    const GL::Buffer& LastImmediate() const { return lastImmediate; }
    ForwardRenderer* Forward() const { return renderer.get(); }

private:
    struct Overlay {
        int id;
        int order;
        OverlayPass pass;
    };
    struct Capture {
        std::string path;
        int superSize;
    };

    void RenderWithGpu(int scale);
    void RunImmediate(Camera& camera);
    void DrawSelectedGizmos();

    GraphicsContext* context = nullptr;
    std::unique_ptr<ForwardRenderer> renderer;
    // Shared, so that a frame runs the passes it started with even when one adds or removes another.
    std::vector<std::shared_ptr<const Overlay>> overlays;
    std::vector<std::shared_ptr<const Overlay>> passes;
    int nextOverlayId = 1;
    std::vector<Capture> captures;
    RenderStats stats;
    GL::Buffer lastImmediate;
    // Each frame's lists, kept so that a steady frame reuses their storage.
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<DrawItem> items;
};

}  // namespace hh
