/*
 * Wraps GL programs, batch buffers and textures for the renderer. A batch buffer sets up its
 * vertex layout once in the constructor; after that upload() replaces the data, and bind()
 * followed by draw() issues one call per range. Programs look up their uniform locations once
 * after linking, so drawing code needs no lookups by name. Programs and buffers delete their GL
 * objects on destruction, while a texture id from uploadTexture() is left to its caller.
 */
#include "platform/render/gl/gl_objects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/gl/gl_shader.h"
#include "platform/render/gl/procedural_textures.h"

namespace precinct {
namespace {}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    id_ = linkShaderProgram(vertexSource, fragmentSource, error);
    if (!id_) return false;
    // A uniform the linked program does not use gets location -1, which GL ignores when it is set,
    // so a shader may leave some of these out.
    viewProjection = glGetUniformLocation(id_, "u_viewProjection");
    view = glGetUniformLocation(id_, "u_view");
    towardsSun = glGetUniformLocation(id_, "u_towardsSun");
    sunColour = glGetUniformLocation(id_, "u_sunColour");
    ambient = glGetUniformLocation(id_, "u_ambient");
    lit = glGetUniformLocation(id_, "u_lit");
    fogColour = glGetUniformLocation(id_, "u_fogColour");
    fog = glGetUniformLocation(id_, "u_fog");
    texture = glGetUniformLocation(id_, "u_texture");
    return true;
}

GlBatchBuffer::GlBatchBuffer() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array records this index buffer binding, so binding the array later brings the
    // indices with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(GpuVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the
    // bind above must come first. The locations 0 to 3 must match the inputs of the vertex shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(GpuVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GpuVertex, uv)));
    // Unbound so that a later index buffer bind elsewhere cannot change this vertex array.
    glBindVertexArray(0);
}

GlBatchBuffer::~GlBatchBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

void GlBatchBuffer::upload(const BatchGeometry& geometry, GLenum usage) {
    // The vertex array has to be bound before the index upload below, which writes to whichever
    // index buffer the current array holds. The array buffer is not part of that state and is
    // bound separately.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(GpuVertex)),
                 geometry.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), usage);
}

void GlBatchBuffer::draw(const DrawRange& range) {
    // GL takes the start as a byte offset into the index buffer: firstIndex 300 becomes 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t)));
}

GLuint uploadTexture(TextureKind kind) {
    const TexturePixels pixels = makeTexturePixels(kind);
    if (pixels.size == 0) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.size, pixels.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    // Mipmaps are built from level 0, so this has to follow the upload above.
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = textureRepeats(kind) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Nearest mip level: a software rasteriser pays for blending two levels on every pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return id;
}

}  // namespace precinct
