#pragma once
// Owners of the GL objects the renderer uses. Private to the renderer: they need its context current.
#include <string>
#include <string_view>

#include "platform/render/gl/batch_geometry.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/texture_kind.h"

namespace precinct {

// A linked vertex and fragment shader and the uniforms the renderer sets.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's or linker's words in `error`.
    bool build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    GLuint id() const { return id_; }

    GLint viewProjection = -1;
    GLint view = -1;
    GLint towardsSun = -1;
    GLint sunColour = -1;
    GLint ambient = -1;
    GLint lit = -1;
    GLint fogColour = -1;
    GLint fog = -1;
    GLint texture = -1;

private:
    GLuint id_ = 0;
};

// A vertex array over one vertex and one index buffer in the GpuVertex layout.
class GlBatchBuffer {
public:
    GlBatchBuffer();
    GlBatchBuffer(const GlBatchBuffer&) = delete;
    GlBatchBuffer& operator=(const GlBatchBuffer&) = delete;
    ~GlBatchBuffer();

    // Replaces the contents; `usage` is GL_STATIC_DRAW for what stays, GL_STREAM_DRAW for one frame.
    void upload(const BatchGeometry& geometry, GLenum usage);
    void bind() const { glBindVertexArray(vao_); }
    // Draws one range; the buffer must be bound.
    static void draw(const DrawRange& range);

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

// A procedural texture with its mipmaps; 0 for TextureKind::None.
GLuint uploadTexture(TextureKind kind);

}  // namespace precinct
