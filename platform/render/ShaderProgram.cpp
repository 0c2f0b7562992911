/*
 * Compiles and links a vertex and fragment pair into one GL program and sets its uniforms by name.
 * Create runs Compile for each stage, links, and hands out an object only when all steps succeed,
 * deleting partial GL objects otherwise. Callers then call Use before Set, since glUniform calls
 * write to the program in use. Set goes through Location, which caches lookups per program.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace hh {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null and is 0 when there is no log; at least one byte
    // keeps the buffer valid. The trailing nulls and newlines are trimmed below.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// Returns the shader, or 0 after logging the error; GL never uses 0 as a shader name, so callers
// can test it.
GLuint Compile(std::string_view name, GLenum stage, const std::string& header, std::string_view body) {
    // Joining into a std::string also supplies the terminating null that glShaderSource needs when
    // no lengths are passed; a string_view need not have one.
    std::string source = header + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    Debug::LogError("Shader '{}' ({} stage) does not compile: {}", name,
                    stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string_view name, const std::string& header,
                                                     std::string_view vertexSource,
                                                     std::string_view fragmentSource) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, header, vertexSource);
    // A failed vertex stage skips the fragment stage, so one error is logged rather than two.
    GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, header, fragmentSource) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are merely marked for deletion here and go away with the program, so there
    // is nothing left to free later.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("Shader '{}' does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    // Zero after Abandon(), when there is nothing to delete.
    if (program) glDeleteProgram(program);
}

void ShaderProgram::Abandon() {
    program = 0;
    // Locations belong to the forgotten program and mean nothing for another one.
    locations.clear();
}

void ShaderProgram::Use() const {
    glUseProgram(program);
}

int ShaderProgram::Location(std::string_view uniform) const {
    auto found = locations.find(uniform);
    if (found != locations.end()) return found->second;
    std::string key(uniform);
    int location = glGetUniformLocation(program, key.c_str());
    // Misses are cached as -1 too, so an absent uniform asks GL once. The program is never
    // relinked, so entries stay valid until Abandon().
    locations.emplace(std::move(key), location);
    return location;
}

void ShaderProgram::Set(std::string_view uniform, int value) const {
    // The overload picks the GL call, so the argument type must match the uniform: samplers take
    // the int form with a texture unit, and a float uniform needs 1.0f, not 1.
    if (int at = Location(uniform); at >= 0) glUniform1i(at, value);
}
void ShaderProgram::Set(std::string_view uniform, float value) const {
    if (int at = Location(uniform); at >= 0) glUniform1f(at, value);
}
void ShaderProgram::Set(std::string_view uniform, const Vector2& value) const {
    if (int at = Location(uniform); at >= 0) glUniform2fv(at, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Vector3& value) const {
    if (int at = Location(uniform); at >= 0) glUniform3fv(at, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Vector4& value) const {
    if (int at = Location(uniform); at >= 0) glUniform4fv(at, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Color& value) const {
    Set(uniform, value.ToVector());
}
void ShaderProgram::Set(std::string_view uniform, const glm::mat3& value) const {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    if (int at = Location(uniform); at >= 0) glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Matrix4& value) const {
    if (int at = Location(uniform); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace hh
