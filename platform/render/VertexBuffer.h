#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh {

// One vertex input of a VertexBuffer: `components` floats (or normalised bytes) at `offset`.
struct VertexAttribute {
    unsigned location = 0;
    int components = 4;
    size_t offset = 0;
    bool normalizedBytes = false;
};

// A vertex array with its vertex buffer and an optional index buffer. Needs a current GL context
// for its whole life. Uploads replace the previous contents.
class VertexBuffer {
public:
    enum class Primitive { Triangles, TriangleStrip, TriangleFan, Lines, LineStrip };

    VertexBuffer(const std::vector<VertexAttribute>& layout, size_t stride);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Forgets the GL objects without deleting them, for a context that is gone or not current.
    void Abandon();

    void SetVertices(const void* data, size_t count);
    template <class V>
    void SetVertices(const std::vector<V>& vertices) {
        SetVertices(vertices.data(), vertices.size());
    }
    void SetIndices(const std::vector<uint32_t>& indices);

    // Draws `count` (-1: all) vertices, or indices when any are set, from `first`. One draw call.
    void Draw(Primitive primitive, int first = 0, int count = -1) const;

    // Adds inputs read once per instance from the GL buffer `buffer`, one record of
    // `instanceStride` bytes per instance, for DrawInstanced.
    void SetInstanceLayout(unsigned buffer, const std::vector<VertexAttribute>& layout,
                           size_t instanceStride);
    // Draws all vertices (or indices) `instances` times, each with the next instance record. One
    // draw call.
    void DrawInstanced(Primitive primitive, int instances) const;

    int VertexCount() const { return vertexCount; }
    int IndexCount() const { return indexCount; }

private:
    // Counts the buffers' new sizes in GpuMemory.
    void Resized(size_t newVertexBytes, size_t newIndexBytes);

    size_t stride;
    unsigned vao = 0, vbo = 0, ebo = 0;
    int vertexCount = 0, indexCount = 0;
    size_t vertexBytes = 0, indexBytes = 0;
};

}  // namespace hh
