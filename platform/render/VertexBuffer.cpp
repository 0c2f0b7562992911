/*
 * Wraps a vertex array, a vertex buffer and an index buffer made on the first SetIndices. The
 * constructor records the attribute layout in the vertex array, so uploads replace data without
 * describing it again. Draw and DrawInstanced use indices once an index buffer exists, and plain
 * vertices before that. Uploads report their size changes to GpuMemory through Resized, and
 * destruction or Abandon brings the count back to zero.
 */
#include "platform/render/VertexBuffer.h"

#include <epoxy/gl.h>

#include "platform/render/GpuMemory.h"

namespace hh {

namespace {
GLenum ToGL(VertexBuffer::Primitive primitive) {
    switch (primitive) {
        case VertexBuffer::Primitive::Triangles:
            return GL_TRIANGLES;
        case VertexBuffer::Primitive::TriangleStrip:
            return GL_TRIANGLE_STRIP;
        case VertexBuffer::Primitive::TriangleFan:
            return GL_TRIANGLE_FAN;
        case VertexBuffer::Primitive::Lines:
            return GL_LINES;
        case VertexBuffer::Primitive::LineStrip:
            return GL_LINE_STRIP;
    }
    return GL_TRIANGLES;
}
// GL takes an offset into the bound buffer as a pointer.
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Points the bound vertex array's inputs at the bound array buffer; a divisor of 1 reads one record
// per instance.
void BindAttributes(const std::vector<VertexAttribute>& layout, size_t stride, unsigned divisor) {
    for (const VertexAttribute& attribute : layout) {
        glEnableVertexAttribArray(attribute.location);
        // This call stores the buffer bound to GL_ARRAY_BUFFER at this moment in the vertex array,
        // so callers must bind both first. Normalised bytes reach the shader as 0 to 1: 255
        // becomes 1.0.
        glVertexAttribPointer(attribute.location, attribute.components,
                              attribute.normalizedBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                              attribute.normalizedBytes ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                              BufferOffset(attribute.offset));
        glVertexAttribDivisor(attribute.location, divisor);
    }
}

}  // namespace

VertexBuffer::VertexBuffer(const std::vector<VertexAttribute>& layout, size_t vertexStride)
    : stride(vertexStride) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Works before any data exists, because the vertex array records the buffer's name and
    // SetVertices later refills that same buffer.
    BindAttributes(layout, stride, 0);
    glBindVertexArray(0);
}

// The vertex array refers to `buffer` without owning it; this class never deletes it. Use
// locations the vertex layout does not use, or those inputs are redirected to the instance data.
void VertexBuffer::SetInstanceLayout(unsigned buffer, const std::vector<VertexAttribute>& layout,
                                     size_t instanceStride) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    BindAttributes(layout, instanceStride, 1);
    glBindVertexArray(0);
}

void VertexBuffer::DrawInstanced(Primitive primitive, int instances) const {
    // The test is for the buffer, not the count: after SetIndices with an empty list nothing is
    // drawn, rather than the raw vertices.
    int total = ebo ? indexCount : vertexCount;
    if (total <= 0 || instances <= 0) return;
    glBindVertexArray(vao);
    if (ebo) {
        glDrawElementsInstanced(ToGL(primitive), total, GL_UNSIGNED_INT, nullptr, instances);
    } else {
        glDrawArraysInstanced(ToGL(primitive), 0, total, instances);
    }
    glBindVertexArray(0);
}

VertexBuffer::~VertexBuffer() {
    // Takes the bytes off the total; after Abandon() both sizes are already 0, so nothing is
    // subtracted twice.
    Resized(0, 0);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

void VertexBuffer::Abandon() {
    Resized(0, 0);
    vao = vbo = ebo = 0;
    vertexCount = indexCount = 0;
}

void VertexBuffer::SetVertices(const void* data, size_t count) {
    // The array buffer binding is not part of vertex array state, so no vertex array needs binding
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), data, GL_DYNAMIC_DRAW);
    vertexCount = static_cast<int>(count);
    Resized(count * stride, indexBytes);
}

void VertexBuffer::Resized(size_t newVertexBytes, size_t newIndexBytes) {
    // Signed, because a buffer may shrink: going from 1200 to 800 bytes adds -400.
    GpuMemory::Add(GpuMemory::Kind::Buffers, static_cast<int64_t>(newVertexBytes + newIndexBytes) -
                                                 static_cast<int64_t>(vertexBytes + indexBytes));
    vertexBytes = newVertexBytes;
    indexBytes = newIndexBytes;
}

void VertexBuffer::SetIndices(const std::vector<uint32_t>& indices) {
    // The index buffer binding is stored in the bound vertex array, so this must come first; it is
    // also why the draw calls need not bind `ebo`.
    glBindVertexArray(vao);
    if (!ebo) glGenBuffers(1, &ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    indexCount = static_cast<int>(indices.size());
    Resized(vertexBytes, indices.size() * sizeof(uint32_t));
}

void VertexBuffer::Draw(Primitive primitive, int first, int count) const {
    int total = ebo ? indexCount : vertexCount;
    if (count < 0) count = total - first;
    // An out-of-range request draws nothing instead of being clipped. With 36 indices, first 30
    // and count -1 draw 6, while first 30 and count 10 are rejected.
    if (count <= 0 || first < 0 || first + count > total) return;
    glBindVertexArray(vao);
    if (ebo) {
        // The offset is in bytes: first 30 starts at byte 120.
        glDrawElements(ToGL(primitive), count, GL_UNSIGNED_INT,
                       BufferOffset(static_cast<size_t>(first) * sizeof(uint32_t)));
    } else {
        glDrawArrays(ToGL(primitive), first, count);
    }
    glBindVertexArray(0);
}

}  // namespace hh
