/*
 * Draws frames with OpenGL into an off-screen target, which is then resolved and copied to the
 * window. BeginFrame comes first, then RenderCamera and DrawImmediate for a camera, BeginOverlay,
 * EndFrame, and last Present or ReadPixels; Prepare must have returned true before the shaders are
 * used. RenderCamera runs the shadow pass, culls and sorts the items, and lets ForEachBatch gather
 * equal neighbours into instanced calls. Mesh buffers are cached by mesh id, while one instance
 * buffer, refilled for each call, serves them all. GL state and the last camera's matrix carry
 * over between methods.
 */
#include "platform/render/ForwardRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexBuffer.h"

namespace hh {

namespace {

// Draws of one mesh in one state go in one instanced call; each instance brings its model
// matrix, tint and emission (immediate geometry reads them as constant inputs).
constexpr const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor * aTint;
    vEmission = aEmission;
    vUv = aUv;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// A fragment outside the shadow map counts as fully lit. Inside it, nine comparisons around the
// point are averaged: with 5 of 9 lit and a strength of 0.6 the light is scaled by 1 - 0.6 * 4/9,
// about 0.73. The bias grows from 0.0008 to 0.0033 as the surface turns away from the light, where
// a texel spans more depth. A soft edge of 1 fades alpha from 0.55 of the UV circle's radius out
// to its rim. Back faces flip their normal so that double-sided meshes are lit on both sides.
constexpr const char* litFragment = R"(
#ifdef GL_ES
precision highp sampler2DShadow;
#endif
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uLit;
uniform int uShadows;
uniform float uSoftEdge;
out vec4 fragColor;

float Lightness(vec3 normal) {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (uShadows == 0 || p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(normal, uToLight), 0.0);
    float bias = 0.0008 + 0.0025 * slope;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - bias));
        }
    }
    return mix(1.0, sum / 9.0, uShadowStrength);
}

void main() {
    vec4 base = vColor;
    if (uSoftEdge > 0.0) {
        float d = length(vUv * 2.0 - 1.0);
        base.a *= 1.0 - smoothstep(1.0 - uSoftEdge * 0.45, 1.0, d);
        if (base.a <= 0.004) discard;
    }
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 normal = normalize(vNormal);
        if (!gl_FrontFacing) normal = -normal;
        float diffuse = max(dot(normal, uToLight), 0.0);
        // Hemisphere ambient: the sky's colour from above, the ground's bounce from below.
        vec3 ambient = mix(uGroundAmbient, uAmbient, normal.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + uLightColor * diffuse * Lightness(normal));
    }
    fragColor = vec4(rgb + vEmission, base.a);
}
)";

// Casters of one mesh go in one instanced call, each with its own model matrix.
constexpr const char* depthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Writes no colour, since the shadow target has a depth attachment alone and rasterisation fills
// that by itself.
constexpr const char* depthFragment = R"(
void main() {
}
)";

// What each instance of an instanced call brings.
struct Instance {
    // The fields are copied to the GPU as they lie here, so a change must be matched in
    // InstanceLayout and in the shaders' inputs 4 to 9. The shader reads three components of the
    // emission; its w goes unused.
    Matrix4 model;
    Color tint;
    Vector4 emission;
};

// The model matrix a column per input, then the tint and the emission.
std::vector<VertexAttribute> InstanceLayout() {
    // Each entry is an input location, a component count and a byte offset. A mat4 input takes
    // four locations in a row, so the columns sit at bytes 0, 16, 32 and 48 and the tint follows
    // at 64.
    return {{4, 4, offsetof(Instance, model)},
            {5, 4, offsetof(Instance, model) + sizeof(Vector4)},
            {6, 4, offsetof(Instance, model) + 2 * sizeof(Vector4)},
            {7, 4, offsetof(Instance, model) + 3 * sizeof(Vector4)},
            {8, 4, offsetof(Instance, tint)},
            {9, 4, offsetof(Instance, emission)}};
}

// Items that one instanced call can draw: the same mesh in the same drawing state.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    // Materials are compared by their flags, not by identity: two materials with equal flags share
    // a call because the colours travel with each instance. Transparency needs no test here, as
    // RenderCamera keeps the two kinds in separate lists.
    return a.mesh == b.mesh && a.material->doubleSided == b.material->doubleSided &&
           a.material->unlit == b.material->unlit && a.receiveShadows == b.receiveShadows &&
           a.softEdge == b.softEdge;
}

// Enough for the shadow pass, whose shader reads nothing but the position and the model matrix.
bool SameMesh(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh;
}

std::vector<VertexAttribute> MeshLayout() {
    // The locations match the inputs of litVertex; depthVertex uses the position from the same
    // layout.
    return {{0, 3, offsetof(Mesh::Vertex, position)},
            {1, 3, offsetof(Mesh::Vertex, normal)},
            {2, 4, offsetof(Mesh::Vertex, color)},
            {3, 2, offsetof(Mesh::Vertex, uv)}};
}

// The six planes of a view-projection matrix, each (normal, distance) facing inward.
struct Frustum {
    // In the order left, right, bottom, top, near, far. They are not normalised, which is fine for
    // Sees because it looks at the sign alone.
    Vector4 planes[6];

    explicit Frustum(const Matrix4& m) {
        // The matrix is stored by columns, so a row takes one component from each of them.
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        for (int axis = 0; axis < 3; ++axis) {
            size_t at = static_cast<size_t>(axis) * 2;
            // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Written
            // as w + x >= 0 and w - x >= 0, these are the sums and differences of matrix rows.
            planes[at] = row(3) + row(axis);
            planes[at + 1] = row(3) - row(axis);
        }
    }
    bool Sees(const Bounds& box) const {
        for (const Vector4& plane : planes) {
            Vector3 normal(plane);
            // How far the box extends toward the inside of the plane. For the plane x >= -5, a box
            // at x = -6 with extent 2 gives -6 + 5 + 2 = 1 and stays; at x = -8 it gives -1 and is
            // rejected. The test is conservative: a box near a frustum corner can pass without
            // being visible.
            float reach = glm::dot(glm::abs(normal), box.extents);
            if (glm::dot(normal, box.center) + plane.w + reach < 0) return false;
        }
        return true;
    }
};

// World-space corners of the part of the camera's view that gets shadows.
std::array<Vector3, 8> ShadowedView(const Camera& camera, float distance) {
    Matrix4 inverse = glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix());
    float far = std::min(distance, camera.farClipPlane);
    // The depth in NDC of the far end of the shadowed range.
    Vector4 atFar = camera.ProjectionMatrix() * Vector4(0, 0, far, 1);
    // Depth in NDC is far from linear: with planes at 0.3 and 1000, a distance of 50 already lands
    // at about 0.989. That is why the value comes from the projection and not from a ratio of
    // distances.
    float farNdc = atFar.z / atFar.w;
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side in x, y and z, so corners 0 to 3 lie on the near plane and
        // 4 to 7 at the end of the shadowed range.
        Vector4 corner = inverse * Vector4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? farNdc : -1, 1);
        corners[static_cast<size_t>(i)] = Vector3(corner) / corner.w;
    }
    return corners;
}

}  // namespace

// Scratch list for the batch being drawn; ForEachBatch clears it for each batch and so reuses its
// storage.
struct ForwardRenderer::Instances {
    std::vector<Instance> list;
};

// The GPU copy of one mesh. The weak reference leaves the mesh's lifetime to its owners, and
// SweepMeshes drops the copy once it has expired. `version` tells Upload whether the copy is out
// of date.
struct ForwardRenderer::GpuMesh {
    std::weak_ptr<Mesh> source;
    std::unique_ptr<VertexBuffer> buffer;
    uint64_t version = 0;
    Mesh::Topology topology = Mesh::Topology::Triangles;
    int indexCount = 0;
};

// Needs a current GL context, since it creates a buffer and queries limits.
ForwardRenderer::ForwardRenderer(const GraphicsContext& context) : shaderHeader(context.ShaderHeader()) {
    immediate =
        std::make_unique<VertexBuffer>(std::vector<VertexAttribute>{{0, 3, offsetof(GL::Point, position)},
                                                                    {2, 4, offsetof(GL::Point, color)}},
                                       sizeof(GL::Point));
    instances = std::make_unique<Instances>();
    glGenBuffers(1, &instanceBuffer);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The wanted sample count is capped at the driver's limit: 8 becomes 4 where 4 is the most.
    // CreateTargets still has to cope with a target that turns out incomplete.
    samples = std::min(samples, static_cast<int>(maxSamples));
}

// Builds the shaders on the first call and remembers the outcome, so a failure is not tried again
// on later calls. The drawing methods use the programs without checking them, so they must not run
// after a false result.
bool ForwardRenderer::Prepare() {
    if (built) return ready;
    built = true;
    lit = ShaderProgram::Create("lit", shaderHeader, litVertex, litFragment);
    depth = ShaderProgram::Create("shadow depth", shaderHeader, depthVertex, depthFragment);
    ready = lit && depth;
    return ready;
}

ForwardRenderer::~ForwardRenderer() {
    ReleaseTargets();
    ReleaseShadowMap();
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    GpuMemory::Add(GpuMemory::Kind::Buffers, -static_cast<int64_t>(instanceBytes));
}

void ForwardRenderer::ReleaseShadowMap() {
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    shadowFbo = shadowTexture = 0;
    // The old size has to be subtracted before it is cleared below. With no map the size is 0 and
    // the count stays as it is.
    GpuMemory::Add(GpuMemory::Kind::ShadowMap, -int64_t{shadowSize} * shadowSize * 2);
    shadowSize = 0;
}

void ForwardRenderer::ReleaseTargets() {
    unsigned fbos[] = {drawFbo, resolveFbo};
    unsigned rbos[] = {drawColor, drawDepth, resolveColor, resolveDepth};
    // Without multisampling both names are the same framebuffer; GL ignores the second deletion of
    // a name that no longer exists.
    for (unsigned fbo : fbos) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
    }
    for (unsigned rbo : rbos) {
        if (rbo) glDeleteRenderbuffers(1, &rbo);
    }
    drawFbo = drawColor = drawDepth = resolveFbo = resolveColor = resolveDepth = 0;
    width = height = 0;
    // Taking back exactly what CreateTargets added, then zeroing it, makes a repeated release
    // harmless to the count.
    GpuMemory::Add(GpuMemory::Kind::FrameTargets, -targetBytes);
    targetBytes = 0;
}

void ForwardRenderer::CreateTargets(int newWidth, int newHeight) {
    ReleaseTargets();
    width = newWidth;
    height = newHeight;
    // A null `depthBuffer` makes a target of colour alone.
    auto make = [&](int sampleCount, unsigned& fbo, unsigned& color, unsigned* depthBuffer) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // A sample count of 0 gives ordinary single-sampled storage, so one path serves both
        // targets.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (depthBuffer) {
            glGenRenderbuffers(1, depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, *depthBuffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH24_STENCIL8, width,
                                             height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      *depthBuffer);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // Remembers the count asked for, not the one obtained. After a fallback BeginFrame therefore
    // sees no difference and does not rebuild the targets every frame.
    builtSamples = samples;
    activeSamples = samples > 1 && make(samples, drawFbo, drawColor, &drawDepth) ? samples : 0;
    if (samples > 1 && !activeSamples) {
        Debug::LogWarning("Render: {}x multisampling is not available; drawing without it", samples);
        // The incomplete target's objects were created before the check failed, so they are
        // deleted here and their names cleared.
        glDeleteFramebuffers(1, &drawFbo);
        glDeleteRenderbuffers(1, &drawColor);
        glDeleteRenderbuffers(1, &drawDepth);
        drawFbo = drawColor = drawDepth = 0;
    }
    // The single-sampled copy is drawn into only without multisampling; otherwise it takes the
    // resolved colour alone and a depth buffer of its own would be a frame's worth of unused memory.
    make(0, resolveFbo, resolveColor, activeSamples ? nullptr : &resolveDepth);
    // From here on drawing goes straight to the resolve target, and EndFrame recognises the equal
    // names and skips the resolve.
    if (!activeSamples) drawFbo = resolveFbo;
    // Colour and depth (with stencil) take 4 bytes a pixel each, a sample's worth per sample.
    int64_t pixels = int64_t{width} * height;
    // At 1920x1080 with 4 samples this is 2073600 * 4 * 9 = 74649600 bytes: eight parts for
    // multisampled colour and depth and one for the resolved colour. Without multisampling it is
    // 16588800.
    targetBytes = activeSamples ? pixels * 4 * (2 * activeSamples + 1) : pixels * 8;
    GpuMemory::Add(GpuMemory::Kind::FrameTargets, targetBytes);
}

void ForwardRenderer::BeginFrame(int newWidth, int newHeight, const Color& background) {
    if (newWidth != width || newHeight != height || samples != builtSamples) {
        CreateTargets(newWidth, newHeight);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
    // Overlay passes of the last frame may have left state behind.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the colour and depth masks and the scissor box, so these are reset before the
    // clear; otherwise part of the last frame could remain.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SweepMeshes();
}

// Finds or creates the GPU copy of a mesh and refreshes it when the mesh's version has moved on,
// so an unchanged mesh costs only a lookup. The reference stays valid until SweepMeshes erases the
// entry.
ForwardRenderer::GpuMesh& ForwardRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = meshes[mesh->Id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        slot->buffer = std::make_unique<VertexBuffer>(MeshLayout(), sizeof(Mesh::Vertex));
        // Each mesh's buffer refers to the one shared instance buffer by name. DrawInstances
        // refills that buffer but keeps the name, so this setup is needed just once per mesh.
        slot->buffer->SetInstanceLayout(instanceBuffer, InstanceLayout(), sizeof(Instance));
    }
    if (slot->version != mesh->Version()) {
        slot->buffer->SetVertices(mesh->Vertices());
        slot->buffer->SetIndices(mesh->Indices());
        slot->version = mesh->Version();
        slot->topology = mesh->GetTopology();
        slot->indexCount = static_cast<int>(mesh->Indices().size());
    }
    return *slot;
}

void ForwardRenderer::SweepMeshes() {
    // A mesh's id is never reused, so the buffers of one that is gone are never drawn again; a
    // headless run draws a frame now and then, and each of them frees what the levels between let go.
    std::erase_if(meshes, [](const auto& entry) { return entry.second->source.expired(); });
}

// Walks the list and draws each run of neighbours that `same` accepts. It does not sort: meshes in
// the order A A B A make three calls, so callers put equal items side by side first. `draw` runs
// before the call is issued and is the place to set state for the batch.
template <class Same, class Draw>
void ForwardRenderer::ForEachBatch(const std::vector<const DrawItem*>& list, Same&& same, Draw&& draw,
                                   RenderStats& stats) {
    for (size_t begin = 0; begin < list.size();) {
        const DrawItem& first = *list[begin];
        size_t end = begin;
        instances->list.clear();
        // The first item is compared with itself, so `same` must accept that; it is what moves the
        // outer loop forward.
        for (; end < list.size() && same(first, *list[end]); ++end) {
            const DrawItem& item = *list[end];
            instances->list.push_back(
                {item.model, item.color, Vector4(item.emission.r, item.emission.g, item.emission.b, 0)});
        }
        draw(first);
        DrawInstances(first, stats);
        begin = end;
    }
}

void ForwardRenderer::DrawInstances(const DrawItem& item, RenderStats& stats) {
    GpuMesh& gpu = Upload(item.mesh);
    const std::vector<Instance>& list = instances->list;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    size_t bytes = list.size() * sizeof(Instance);
    // Giving the buffer new storage for every batch lets earlier calls still waiting on the GPU
    // keep their own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), list.data(), GL_STREAM_DRAW);
    // Counts the change rather than the size: going from 960 to 288 bytes adds -672.
    GpuMemory::Add(GpuMemory::Kind::Buffers,
                   static_cast<int64_t>(bytes) - static_cast<int64_t>(instanceBytes));
    instanceBytes = bytes;
    bool lines = gpu.topology == Mesh::Topology::Lines;
    int count = static_cast<int>(list.size());
    gpu.buffer->DrawInstanced(lines ? VertexBuffer::Primitive::Lines : VertexBuffer::Primitive::Triangles,
                              count);
    ++stats.drawCalls;
    // A mesh of 36 indices drawn 5 times adds 12 * 5 = 60. The product is taken in 64 bits so that
    // large batches do not overflow an int.
    if (!lines) stats.triangles += static_cast<long long>(gpu.indexCount / 3) * count;
}

// Renders the casters' depth as seen from the light, into a map fitted to this camera's view. Each
// early return leaves `shadowsDrawn` false, which makes RenderCamera draw unshadowed and ignore
// whatever an earlier pass left in the map.
void ForwardRenderer::ShadowPass(const std::vector<DrawItem>& items, const Camera& camera,
                                 const LightSetup& light, RenderStats& stats) {
    shadowsDrawn = false;
    if (!light.shadows) return;
    casters.clear();
    Bounds scene;
    bool any = false;
    for (const DrawItem& item : items) {
        // `visible` is not tested, so a hidden item can still cast a shadow.
        if (!item.castShadows || item.material->unlit || item.softEdge > 0) continue;
        casters.push_back(&item);
        // Starting from the first caster keeps the default box from pulling the scene's bounds
        // toward it.
        if (!any) scene = item.worldBounds;
        scene.Encapsulate(item.worldBounds);
        any = true;
    }
    if (!any) return;
    for (const DrawItem& item : items) {
        if (item.receiveShadows && item.visible) scene.Encapsulate(item.worldBounds);
    }
    // The light's box covers the shadowed part of the view across, and every caster along the light.
    std::array<Vector3, 8> view = ShadowedView(camera, light.shadowDistance);
    Bounds viewBox{view[0], Vector3(0)};
    for (const Vector3& corner : view) viewBox.Encapsulate(corner);
    // The part of the scene inside the box around the shadowed view. If the two do not overlap on
    // some axis, high falls below low and there is nothing to shadow.
    Vector3 low = glm::max(scene.Min(), viewBox.Min()), high = glm::min(scene.Max(), viewBox.Max());
    if (glm::any(glm::lessThan(high, low))) return;
    Vector3 direction = math::Normalized(light.direction);
    // lookAt fails when the up vector is parallel to the view direction, so a light within about
    // 18 degrees of vertical uses another axis.
    Vector3 up = std::abs(direction.y) > 0.95f ? math::Forward : math::Up;
    Vector3 center = (low + high) * 0.5f;
    Matrix4 lightView = glm::lookAt(center - direction, center, up);
    auto lightBox = [&](auto&& points) {
        Vector3 min(1e30f), max(-1e30f);
        for (const Vector3& p : points) {
            Vector3 q = Vector3(lightView * Vector4(p, 1));
            min = glm::min(min, q);
            max = glm::max(max, q);
        }
        return std::pair{min, max};
    };
    auto boxCorners = [](const Vector3& a, const Vector3& b) {
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            corners[static_cast<size_t>(i)] = {(i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z};
        }
        return corners;
    };
    // Across the light: where the view's own corners and the shadowed part of the scene overlap.
    auto [frustumLow, frustumHigh] = lightBox(view);
    auto [clippedLow, clippedHigh] = lightBox(boxCorners(low, high));
    auto [sceneLow, sceneHigh] = lightBox(boxCorners(scene.Min(), scene.Max()));
    // x and y shrink to the overlap, which spends the map's texels on what can be seen. z keeps
    // the whole scene, so a caster between the light and the view is still inside the box.
    Vector3 lightLow(glm::max(Vector2(frustumLow), Vector2(clippedLow)), sceneLow.z);
    Vector3 lightHigh(glm::min(Vector2(frustumHigh), Vector2(clippedHigh)), sceneHigh.z);
    if (lightHigh.x < lightLow.x || lightHigh.y < lightLow.y) return;
    // Shadow-map texels snap to a grid in light space so edges do not crawl as the camera moves.
    float span = std::max(lightHigh.x - lightLow.x, lightHigh.y - lightLow.y) + 0.5f;
    float texel = span / static_cast<float>(shadowMapSize);
    // With a span of 20.5 and a map of 2048, a texel is about 0.01; a middle of 3.017 falls on
    // step 301 and becomes about 3.013.
    Vector2 middle =
        glm::floor(Vector2(lightLow.x + lightHigh.x, lightLow.y + lightHigh.y) * 0.5f / texel) * texel;
    // The light's view looks down -Z, so the highest z is nearest to the light. A z range of -10
    // to 4 gives a near plane of -4.5 and a far plane of 10.5.
    Matrix4 projection = glm::ortho(middle.x - span * 0.5f, middle.x + span * 0.5f, middle.y - span * 0.5f,
                                    middle.y + span * 0.5f, -lightHigh.z - 0.5f, -lightLow.z + 0.5f);
    lightViewProjection = projection * lightView;

    // The texture and framebuffer are kept from pass to pass and rebuilt only when the wanted size
    // changes.
    if (shadowSize != shadowMapSize) {
        ReleaseShadowMap();
        shadowSize = shadowMapSize;
        GpuMemory::Add(GpuMemory::Kind::ShadowMap, int64_t{shadowSize} * shadowSize * 2);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        // 16 bits of depth over the casters' span are finer than the comparison's bias, at half
        // the memory of 24 bits (which a driver stores in 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of comparing depths instead of the depth itself, as the
        // shader's sampler2DShadow requires.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // With no colour attachment, the draw and read buffers are switched off so that the
        // framebuffer can be complete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // Clearing depth has no effect while depth writes are masked.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Both sides of a surface cast, so a flat single-sided mesh throws a shadow whichever way it
    // faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light; together with the shader's bias this
    // keeps surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth->Use();
    depth->Set("uLightViewProjection", lightViewProjection);
    Frustum lightFrustum(lightViewProjection);
    // The box was fitted to the view, so casters beside it cannot reach the visible part and are
    // dropped.
    std::erase_if(casters, [&](const DrawItem* item) { return !lightFrustum.Sees(item->worldBounds); });
    // Brings instances of one mesh together, since ForEachBatch merges neighbours only.
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh->Id() < b->mesh->Id(); });
    // DrawInstances counts these calls in `drawCalls` and `triangles` too; `shadowDrawCalls` is
    // the shadow pass's share.
    ForEachBatch(
        casters, SameMesh, [&](const DrawItem&) { ++stats.shadowDrawCalls; }, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsDrawn = true;
}

void ForwardRenderer::RenderCamera(const Camera& camera, std::vector<DrawItem>& items,
                                   const LightSetup& light, bool clearColor, const Color& background,
                                   RenderStats& stats) {
    // Must come first: it binds its own framebuffer and viewport, which are set back below, and
    // supplies the light matrix for the main pass.
    ShadowPass(items, camera, light, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (clearColor) glClearColor(background.r, background.g, background.b, 1);
    // Depth is cleared for every camera, so one that keeps the colour draws over the picture so
    // far without being hidden by it.
    glClear(GL_DEPTH_BUFFER_BIT | (clearColor ? GL_COLOR_BUFFER_BIT : 0));
    viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    Frustum frustum(viewProjection);

    // Both lists hold pointers into `items`, which must not grow or move until the drawing below
    // is done.
    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : items) {
        if (!item.visible) continue;
        if (!frustum.Sees(item.worldBounds)) {
            ++stats.culled;
            continue;
        }
        (item.material->transparent ? transparent : opaque).push_back(&item);
    }
    // Items of one batch side by side; ties keep the collection order (the items lie in one
    // array, so their addresses follow it).
    auto state = [](const DrawItem* item) {
        // The same five properties that SameBatch compares. One missing here would still draw
        // correctly but scatter equal items and split their batches.
        return std::tuple(item->mesh->Id(), item->material->doubleSided, item->material->unlit,
                          item->receiveShadows, item->softEdge);
    };
    std::sort(opaque.begin(), opaque.end(), [&](const DrawItem* a, const DrawItem* b) {
        return state(a) != state(b) ? state(a) < state(b) : a < b;
    });
    Vector3 eye = camera.transform().Position(), forward = camera.transform().Forward();
    // Distance along the view direction, not from the eye in a straight line, measured at the
    // centre of the item's bounds.
    auto distance = [&](const DrawItem* item) { return glm::dot(item->worldBounds.center - eye, forward); };
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
        float da = distance(a), db = distance(b);
        return da != db ? da > db : a < b;
    });
    stats.opaque += static_cast<int>(opaque.size());
    stats.transparent += static_cast<int>(transparent.size());

    lit->Use();
    lit->Set("uViewProjection", viewProjection);
    lit->Set("uLightViewProjection", lightViewProjection);
    lit->Set("uToLight", -math::Normalized(light.direction));
    Color lightColor = light.color;
    lit->Set("uLightColor", Vector3(lightColor.r, lightColor.g, lightColor.b) * light.intensity);
    lit->Set("uAmbient", Vector3(light.ambient.r, light.ambient.g, light.ambient.b));
    lit->Set("uGroundAmbient", Vector3(light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b));
    lit->Set("uShadowStrength", light.shadowStrength);
    // Without a shadow map the size is 0; the minimum of 1 avoids a division by zero.
    lit->Set("uShadowTexel", Vector2(1.0f / static_cast<float>(std::max(shadowSize, 1))));
    lit->Set("uShadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    auto setState = [&](const DrawItem& item) {
        const Material& material = *item.material;
        if (material.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        lit->Set("uLit", material.unlit ? 0 : 1);
        // The map may be absent or left over from another camera, so it is read only if this
        // camera's shadow pass finished.
        lit->Set("uShadows", shadowsDrawn && item.receiveShadows ? 1 : 0);
        lit->Set("uSoftEdge", item.softEdge);
    };
    glDisable(GL_BLEND);
    ForEachBatch(opaque, SameBatch, setState, stats);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones but write no depth, so they do not cut out
    // others drawn after them.
    glDepthMask(GL_FALSE);
    // Back to front: only neighbours in that order share a call.
    ForEachBatch(transparent, SameBatch, setState, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

// Draws with the matrix left by the last RenderCamera, so it has to follow that camera's call. It
// sets the state it depends on itself, because other drawing may have run in between.
void ForwardRenderer::DrawImmediate(const GL::Buffer& buffer, RenderStats& stats) {
    if (buffer.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    lit->Use();
    lit->Set("uViewProjection", viewProjection);
    // The immediate buffer has no instance inputs: it reads these constants, an identity model
    // matrix, a white tint and no emission.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
    glVertexAttrib4f(9, 0, 0, 0, 0);
    // Immediate points carry only a position and a colour; with lighting and the soft edge off,
    // the shader uses neither the normal nor the UV.
    lit->Set("uLit", 0);
    lit->Set("uShadows", 0);
    lit->Set("uSoftEdge", 0.0f);
    if (!buffer.triangles.empty()) {
        immediate->SetVertices(buffer.triangles);
        immediate->Draw(VertexBuffer::Primitive::Triangles);
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(buffer.triangles.size() / 3);
    }
    if (!buffer.lines.empty()) {
        immediate->SetVertices(buffer.lines);
        immediate->Draw(VertexBuffer::Primitive::Lines);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Sets up flat drawing on top of the scene: no depth test or depth writes, so later draws cover
// earlier ones. EndFrame turns depth writes back on.
void ForwardRenderer::BeginOverlay() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ForwardRenderer::EndFrame() {
    glDepthMask(GL_TRUE);
    if (drawFbo == resolveFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // Resolving a multisampled target needs equal source and destination rectangles, so scaling to
    // the window is left to Present.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
}

PixelImage ForwardRenderer::ReadPixels() const {
    PixelImage image;
    // Before the first BeginFrame there is no target, and the result is an empty image.
    if (!resolveFbo) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the resolved picture, so EndFrame must have run. GL delivers the bottom row first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

void ForwardRenderer::Present(int windowWidth, int windowHeight) const {
    if (!resolveFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Framebuffer 0 is the window. Equal sizes copy pixel for pixel; otherwise the picture is
    // stretched to fill the window with smoothing, without keeping its proportions.
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      width == windowWidth && height == windowHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace hh
