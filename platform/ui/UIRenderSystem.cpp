/*
 * Gathers the UI of the root canvases into one mesh and draws it over the bound framebuffer with a
 * single indexed call. Draw resets the counters, rebuilds the mesh by walking the object trees,
 * creates the GPU objects on first need and hands over to Submit, which refreshes the font
 * atlases, sets the GL state and draws. The GPU objects belong to the GL context they were created
 * in; when a different one is current, they are dropped and made anew. Shapes and glyphs share one
 * vertex format, and the fragment shader tells them apart by a kind number.
 */
#include "platform/ui/UIRenderSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Screen.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace hh {

namespace {

// Turns screen pixels into clip space: on a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 =
// 0.5. The other values pass through and are interpolated, so the fragment stage knows its offset
// from the shape's centre in element units, whatever the scale on screen.
const char* vertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalfSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in element units, turned into coverage with the size of a pixel.
const char* fragmentSource = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
uniform sampler2D uBoldAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Ellipse(vec2 p, vec2 b) {
    return (length(p / max(b, vec2(1e-5))) - 1.0) * min(b.x, b.y);
}

float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

float Distance(int kind, vec2 p, vec2 b, float parameter) {
    if (kind == 1) return RoundBox(p, b, clamp(parameter, 0.0, min(b.x, b.y)));
    if (kind == 2) return Ellipse(p, b);
    if (kind == 3) return abs(Ellipse(p, b) + parameter * 0.5) - parameter * 0.5;
    if (kind == 4) {
        float shaft = Box(p - vec2(-b.x * 0.5, 0.0), vec2(b.x * 0.5, b.y * 0.35));
        return min(shaft, Triangle(p, vec2(0.0, b.y), vec2(b.x, 0.0), vec2(0.0, -b.y)));
    }
    if (kind == 5) return Triangle(p, vec2(-b.x, b.y), vec2(b.x, 0.0), vec2(-b.x, -b.y));
    return Box(p, b);
}

// The share of the fill at which this point is reached.
float FillPosition(int code, vec2 p, vec2 b) {
    int method = code % 4;
    int origin = (code / 4) % 4;
    bool clockwise = code >= 16;
    vec2 u = (p + b) / max(2.0 * b, vec2(1e-5));
    if (method == 1) return origin == 0 ? u.x : 1.0 - u.x;
    if (method == 2) return origin == 0 ? u.y : 1.0 - u.y;
    vec2 q = p / max(b, vec2(1e-5));
    float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
    float turn = (clockwise ? start - atan(q.y, q.x) : atan(q.y, q.x) - start) / (2.0 * PI);
    return fract(turn + 1.0);
}

void main() {
    int kind = int(vShape.x + 0.5);
    float normal = texture(uAtlas, vUv).r;
    float bold = texture(uBoldAtlas, vUv).r;
    float coverage;
    if (kind >= 10) {
        float field = kind == 11 ? bold : normal;
        float w = max(fwidth(field) * 0.75, 1e-4);
        coverage = smoothstep(0.5 - w, 0.5 + w, field);
    } else {
        float pixel = max(0.5 * (fwidth(vLocal.x) + fwidth(vLocal.y)), 1e-5);
        coverage = clamp(0.5 - Distance(kind, vLocal, vHalfSize, vShape.y) / pixel, 0.0, 1.0);
        int fill = int(vShape.w + 0.5);
        if (fill > 0 && vShape.z < 1.0 && FillPosition(fill, vLocal, vHalfSize) > vShape.z) coverage = 0.0;
    }
    float alpha = vColor.a * coverage;
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Adds an object's enabled graphics first and its children's after, so children are drawn over
// their parent and later siblings over earlier ones. An inactive object ends the walk for its
// whole subtree. `pressed` gathers the shrinking of the pressed buttons above, so what sits inside
// a button shrinks with it.
void AddObject(GameObject& object, const Matrix4& pressed, UiMesh& mesh) {
    if (!object.ActiveSelf()) return;
    Matrix4 extra = pressed;
    // A pressed button shrinks as drawn only; its transform, layout and hit area stay.
    if (auto* button = object.GetComponent<Button>(); button && button->IsEnabled() && button->IsPressed()) {
        Vector3 pivot = object.transform().Position();
        // Scales about the button's position by moving it to the origin, scaling and moving back.
        // With a pressedScale of 0.9, a corner 10 units right of the pivot is drawn 9 units right
        // of it.
        extra = pressed * glm::translate(Matrix4(1), pivot) *
                glm::scale(Matrix4(1), Vector3(button->pressedScale, button->pressedScale, 1)) *
                glm::translate(Matrix4(1), -pivot);
    }
    // `extra` stands on the left because its pivots are world positions: it must act after the
    // object's own transform.
    Matrix4 toScreen = extra * object.transform().LocalToWorldMatrix();
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (graphic.IsEnabled()) graphic.Populate(mesh, toScreen);
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) AddObject(object.ChildObject(i), extra, mesh);
}

}  // namespace

// When the program could not be created, the buffer and atlases are null too, so test `program`
// before using the rest.
struct UIRenderSystem::Gpu {
    std::unique_ptr<ShaderProgram> program;
    std::unique_ptr<VertexBuffer> quads;
    std::unique_ptr<Texture> atlas[2];
    // Revision of the font pixels last sent to each atlas, normal first, then bold.
    uint64_t atlasRevision[2] = {0, 0};

    explicit Gpu(const std::string& header);
    void Abandon();
    void UploadAtlas(int index, const Font& font);
};

UIRenderSystem::Gpu::Gpu(const std::string& header) {
    program = ShaderProgram::Create("UI", header, vertexSource, fragmentSource);
    // The Gpu object stays even without a program, so Draw gives up early each time instead of
    // compiling again; a new attempt follows only after ReleaseGpu.
    if (!program) return;
    program->Use();
    // Sampler uniforms keep their values in the program, so once is enough. The numbers must match
    // the units Submit binds the atlases to.
    program->Set("uAtlas", 0);
    program->Set("uBoldAtlas", 1);

    // Location, component count and byte offset of each vertex field. They must agree with the
    // `layout` lines of the vertex shader, or it reads one field as another.
    quads = std::make_unique<VertexBuffer>(std::vector<VertexAttribute>{{0, 2, offsetof(UiVertex, position)},
                                                                        {1, 2, offsetof(UiVertex, local)},
                                                                        {2, 2, offsetof(UiVertex, halfSize)},
                                                                        {3, 2, offsetof(UiVertex, uv)},
                                                                        {4, 4, offsetof(UiVertex, color)},
                                                                        {5, 4, offsetof(UiVertex, shape)}},
                                           sizeof(UiVertex));

    // Both atlases start as one blank texel, so the shader always samples something valid.
    const uint8_t blank = 0;
    for (auto& texture : atlas) texture = Texture::Create(1, 1, Texture::Format::R8, &blank);
}

// GL names mean something only in their own context; deleting them under another could destroy
// that one's objects. The null checks cover a Gpu whose program failed.
void UIRenderSystem::Gpu::Abandon() {
    if (program) program->Abandon();
    if (quads) quads->Abandon();
    for (auto& texture : atlas) {
        if (texture) texture->Abandon();
    }
}

void UIRenderSystem::Gpu::UploadAtlas(int index, const Font& font) {
    if (atlasRevision[index] == font.Revision()) return;
    atlasRevision[index] = font.Revision();
    const void* pixels = font.AtlasPixels().data();
    // A different width means the one-texel placeholder is still in place. The first upload
    // replaces it with a full-size texture; later ones overwrite that texture's pixels.
    if (atlas[index]->Width() != Font::atlasSize) {
        atlas[index] = Texture::Create(Font::atlasSize, Font::atlasSize, Texture::Format::R8, pixels);
        return;
    }
    atlas[index]->Update(0, 0, Font::atlasSize, Font::atlasSize, pixels);
}

// Defined here because unique_ptr can only destroy a Gpu where that type is complete.
UIRenderSystem::UIRenderSystem() = default;

// Goes through ReleaseGpu for its context check, which plain destruction of `gpu` would skip.
UIRenderSystem::~UIRenderSystem() {
    ReleaseGpu();
}

void UIRenderSystem::ReleaseGpu() {
    // The GL objects die with their context; delete them only while it is current.
    if (gpu && SDL_GL_GetCurrentContext() != glContext) gpu->Abandon();
    gpu.reset();
    glContext = nullptr;
}

void UIRenderSystem::UseGraphics(const GraphicsContext* context) {
    graphics = context;
}

void UIRenderSystem::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    // Must come before the walk, which reads the transforms as they stand.
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::RootCanvases()) AddObject(canvas->gameObject(), Matrix4(1), mesh);
}

void UIRenderSystem::Render() {
    if (graphics) Draw(*graphics);
}

void UIRenderSystem::Draw(const GraphicsContext& context) {
    // Cleared first, so a draw that returns early reports zero and not the numbers of the one
    // before.
    lastDrawCalls = 0;
    lastQuadCount = 0;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return;
    BuildMesh(mesh);
    // Counted before the GPU is involved: with a failed program the quads are still reported, but
    // no draw call.
    lastQuadCount = mesh.QuadCount();
    if (mesh.QuadCount() == 0) return;
    // Reached only with quads to draw, so the objects of an earlier context are kept through empty
    // frames.
    if (gpu && glContext != current) ReleaseGpu();
    if (!gpu) {
        gpu = std::make_unique<Gpu>(context.ShaderHeader());
        glContext = current;
    }
    if (!gpu->program) return;
    Submit();
}

// Needs a filled mesh, a current context and a valid program, which Draw has checked. The atlases
// are uploaded after the mesh is built, so font changes made while populating reach the GPU before
// the draw.
void UIRenderSystem::Submit() {
    for (int i = 0; i < 2; ++i) {
        if (!mesh.UsesAtlas(i)) continue;
        // Without a font the atlas keeps what it had. A blank one reads as 0, below the 0.5 edge
        // of a glyph, so nothing shows.
        if (Font* font = Font::Get(i == 1 ? FontStyle::Bold : FontStyle::Normal)) gpu->UploadAtlas(i, *font);
    }
    // These three switches are put back at the end; the blend function, program and texture
    // bindings stay as set here.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    GLboolean blend = glIsEnabled(GL_BLEND);
    // Depth testing would let the scene hide the UI, whose quads rely on drawing order alone.
    // Culling is off because UiMesh winds its quads clockwise, which GL takes for back faces by
    // default.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5. An opaque target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    gpu->program->Use();
    gpu->program->Set("uScreen",
                      Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
    // Unit 0 last, so it stays the active unit.
    gpu->atlas[1]->Bind(1);
    gpu->atlas[0]->Bind(0);
    gpu->quads->SetVertices(mesh.Vertices());
    gpu->quads->SetIndices(mesh.Indices());
    // Triangles blend in index order, so the order in which quads were added decides what lies on
    // top.
    gpu->quads->Draw(VertexBuffer::Primitive::Triangles);
    lastDrawCalls = 1;

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace hh
