#include "platform/ui/UIRenderSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace hh {

namespace {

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

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        Debug::LogError("UI shader did not compile: {}", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void AddObject(GameObject& object, const Matrix4& pressed, UiMesh& mesh) {
    if (!object.ActiveSelf()) return;
    Matrix4 extra = pressed;
    // A pressed button shrinks as drawn only; its transform, layout and hit area stay.
    if (auto* button = object.GetComponent<Button>(); button && button->IsEnabled() && button->IsPressed()) {
        Vector3 pivot = object.transform().Position();
        extra = pressed * glm::translate(Matrix4(1), pivot) *
                glm::scale(Matrix4(1), Vector3(button->pressedScale, button->pressedScale, 1)) *
                glm::translate(Matrix4(1), -pivot);
    }
    Matrix4 toScreen = extra * object.transform().LocalToWorldMatrix();
    for (auto* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled()) graphic->Populate(mesh, toScreen);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) AddObject(object.ChildObject(i), extra, mesh);
}

}  // namespace

struct UIRenderSystem::Gpu {
    GLuint program = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint atlas[2] = {0, 0};
    uint64_t atlasRevision[2] = {0, 0};
    GLint screenLocation = -1;
    bool failed = false;

    void Create(const std::string& header);
    void Destroy();
    void UploadAtlas(int index, const Font& font);
};

void UIRenderSystem::Gpu::Create(const std::string& header) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, header + vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + fragmentSource);
    if (!vertex || !fragment) {
        failed = true;
        return;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("UI shader did not link");
        failed = true;
        return;
    }
    screenLocation = glGetUniformLocation(program, "uScreen");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(program, "uBoldAtlas"), 1);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    struct Attribute {
        GLint size;
        size_t offset;
    };
    const Attribute attributes[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, local)},
                                    {2, offsetof(UiVertex, halfSize)}, {2, offsetof(UiVertex, uv)},
                                    {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, shape)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    // Both atlases start as one blank texel, so the shader always samples something valid.
    glGenTextures(2, atlas);
    const uint8_t blank = 0;
    for (GLuint texture : atlas) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    }
}

void UIRenderSystem::Gpu::Destroy() {
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (atlas[0]) glDeleteTextures(2, atlas);
}

void UIRenderSystem::Gpu::UploadAtlas(int index, const Font& font) {
    if (atlasRevision[index] == font.Revision()) return;
    atlasRevision[index] = font.Revision();
    glBindTexture(GL_TEXTURE_2D, atlas[index]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::atlasSize, Font::atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
}

UIRenderSystem::UIRenderSystem() = default;

UIRenderSystem::~UIRenderSystem() {
    ReleaseGpu();
}

void UIRenderSystem::ReleaseGpu() {
    // The GL objects die with their context; delete them only while it is current.
    if (gpu && SDL_GL_GetCurrentContext() == glContext) gpu->Destroy();
    gpu.reset();
    glContext = nullptr;
}

void UIRenderSystem::UseGraphics(const GraphicsContext* context) {
    graphics = context;
}

void UIRenderSystem::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::RootCanvases()) AddObject(canvas->gameObject(), Matrix4(1), mesh);
}

void UIRenderSystem::Render() {
    if (graphics) Draw(*graphics);
}

void UIRenderSystem::Draw(const GraphicsContext& context) {
    lastDrawCalls = 0;
    lastQuadCount = 0;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return;
    BuildMesh(mesh);
    lastQuadCount = mesh.QuadCount();
    if (mesh.QuadCount() == 0) return;
    if (gpu && glContext != current) ReleaseGpu();
    if (!gpu) {
        gpu = std::make_unique<Gpu>();
        gpu->Create(context.ShaderHeader());
        glContext = current;
    }
    if (gpu->failed) return;
    Submit();
}

void UIRenderSystem::Submit() {
    for (int i = 0; i < 2; ++i) {
        if (!mesh.UsesAtlas(i)) continue;
        if (Font* font = Font::Get(i == 1 ? FontStyle::Bold : FontStyle::Normal)) gpu->UploadAtlas(i, *font);
    }
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(gpu->program);
    glUniform2f(gpu->screenLocation, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    for (int i = 0; i < 2; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, gpu->atlas[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(UiVertex)),
                 mesh.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
    lastDrawCalls = 1;
    glBindVertexArray(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace hh
