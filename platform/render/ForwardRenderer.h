#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GL.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"

namespace hh {

class Camera;
class GraphicsContext;
class Mesh;
class ShaderProgram;
class VertexBuffer;

// Counts of one frame's work.
struct RenderStats {
    int drawCalls = 0;        // every draw call of the frame, shadow and immediate ones included
    int shadowDrawCalls = 0;  // of which into the shadow map
    int opaque = 0;
    int transparent = 0;
    int culled = 0;  // outside the camera's view
    long long triangles = 0;
};

// The light of a frame.
struct LightSetup {
    Vector3 direction{0, -1, 0};  // where the light travels
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.65f;
    Color ambient{0.4f, 0.4f, 0.4f, 1};        // from the sky, on surfaces facing up
    Color groundAmbient{0.4f, 0.4f, 0.4f, 1};  // bounced from the ground, on surfaces facing down
    float shadowDistance = 60;
};

// The GPU side of drawing a frame: one directional light with a shadow map, an ambient term, an
// opaque pass, a transparent pass sorted back to front, then immediate geometry. Frames go into
// an offscreen target of any size, which is read back for screenshots and shown in the window.
class ForwardRenderer {
public:
    // Shaders for the context's GL flavour, built by the first Prepare.
    explicit ForwardRenderer(const GraphicsContext& context);
    ~ForwardRenderer();
    ForwardRenderer(const ForwardRenderer&) = delete;
    ForwardRenderer& operator=(const ForwardRenderer&) = delete;

    // Builds the shaders at the first call, so that a run which never draws spends no memory on
    // them; false when they do not build. Every frame starts with it.
    bool Prepare();
    int shadowMapSize = 2048;
    int samples = 4;  // multisampling of the frame target (clamped to what the GPU offers)

    // Makes the frame target `width` x `height`, binds it and clears it.
    void BeginFrame(int width, int height, const Color& background);
    // Draws `items` as `camera` sees them; a camera after the first clears only depth.
    void RenderCamera(const Camera& camera, std::vector<DrawItem>& items, const LightSetup& light,
                      bool clearColor, const Color& background, RenderStats& stats);
    // Draws buffered immediate geometry with the last camera's matrices.
    void DrawImmediate(const GL::Buffer& buffer, RenderStats& stats);
    // State for screen-space overlays: the frame target bound, no depth, alpha blending.
    void BeginOverlay();
    // Resolves the frame target; after it ReadPixels and Present see the finished frame.
    void EndFrame();
    PixelImage ReadPixels() const;
    // Shows the finished frame in the window's framebuffer at the given size.
    void Present(int windowWidth, int windowHeight) const;

    int FrameWidth() const { return width; }
    int FrameHeight() const { return height; }

private:
    struct GpuMesh;
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    struct Instances;
    // Draws each run of neighbours in `list` that are `same` as its first in one instanced call,
    // after `draw` set the state of the first.
    template <class Same, class Draw>
    void ForEachBatch(const std::vector<const DrawItem*>& list, Same&& same, Draw&& draw, RenderStats& stats);
    // Draws the item's mesh once per entry of `instances`.
    void DrawInstances(const DrawItem& item, RenderStats& stats);
    void ShadowPass(const std::vector<DrawItem>& items, const Camera& camera, const LightSetup& light,
                    RenderStats& stats);
    void CreateTargets(int newWidth, int newHeight);
    void ReleaseTargets();
    void ReleaseShadowMap();
    // Frees the GPU copies of meshes that are gone.
    void SweepMeshes();

    std::string shaderHeader;
    bool built = false;
    bool ready = false;
    std::unique_ptr<ShaderProgram> lit;
    std::unique_ptr<ShaderProgram> depth;
    std::unique_ptr<VertexBuffer> immediate;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes;

    int width = 0, height = 0;
    int builtSamples = -1;                                        // the `samples` the targets were made for
    int activeSamples = 0;                                        // what the GPU gave
    unsigned drawFbo = 0, drawColor = 0, drawDepth = 0;           // multisampled target (or the resolve one)
    unsigned resolveFbo = 0, resolveColor = 0, resolveDepth = 0;  // single-sampled copy
    int64_t targetBytes = 0;                                      // of both, as counted in GpuMemory
    unsigned shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    // Each camera's lists, kept so that a steady frame reuses their storage.
    std::vector<const DrawItem*> casters, opaque, transparent;
    std::unique_ptr<Instances> instances;  // what one instanced call draws
    unsigned instanceBuffer = 0;
    size_t instanceBytes = 0;
    Matrix4 viewProjection{1};
    Matrix4 lightViewProjection{1};
    bool shadowsDrawn = false;
};

}  // namespace hh
