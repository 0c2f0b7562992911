#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace hh {

// A linked GL program from a vertex and a fragment source written in GLSL ES 3.00 style without
// the #version line: `header` (GraphicsContext::ShaderHeader()) supplies it, so the same sources
// run on GL 3.3 core and GLES 3.0. Vertex inputs use `layout(location = N) in`.
class ShaderProgram {
public:
    // Null, after one error line naming `name` and the compiler's message, when a stage fails.
    static std::unique_ptr<ShaderProgram> Create(std::string_view name, const std::string& header,
                                                 std::string_view vertexSource,
                                                 std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Forgets the GL objects without deleting them, for a context that is gone or not current.
    void Abandon();

    void Use() const;
    unsigned Id() const { return program; }
    // Location of a uniform, -1 when the program has none of that name (cached).
    int Location(std::string_view uniform) const;

    // Setters act on the program in use; an absent uniform is ignored.
    void Set(std::string_view uniform, int value) const;
    void Set(std::string_view uniform, float value) const;
    void Set(std::string_view uniform, const Vector2& value) const;
    void Set(std::string_view uniform, const Vector3& value) const;
    void Set(std::string_view uniform, const Vector4& value) const;
    void Set(std::string_view uniform, const Color& value) const;
    void Set(std::string_view uniform, const glm::mat3& value) const;
    void Set(std::string_view uniform, const Matrix4& value) const;

private:
    // Looks names up without making a string per call.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    explicit ShaderProgram(unsigned id) : program(id) {}
    unsigned program = 0;
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations;
};

}  // namespace hh
