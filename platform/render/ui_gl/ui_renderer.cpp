/*
 * Owns the GL objects for the UI and draws a frame as begin, painting, end. begin() sets the state
 * and bindings, the painter fills the batch, and the batch calls back into Gl::flush for each
 * upload and draw; end() sends the remainder and saves the counts. Gl::flush binds nothing itself,
 * so painting is valid only between begin() and end(). A failed init leaves the renderer not
 * ready, and both draw overloads then return at once.
 */
#include "platform/render/ui_gl/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/input/touch_controls.h"
#include "platform/log.h"
#include "platform/render/gl/gl_shader.h"
#include "platform/render/ui_gl/font_atlas.h"
#include "platform/render/ui_gl/procedural_sprites.h"
#include "platform/render/ui_gl/sprite_atlas.h"
#include "platform/render/ui_gl/touch_overlay.h"
#include "platform/render/ui_gl/ui_batch.h"
#include "platform/render/ui_gl/ui_painter.h"

namespace precinct {
namespace {

// Maps pixels to clip space without flipping y, as both have their origin at the lower left: on an
// 800 px wide framebuffer x = 200 becomes -0.5. The text scale is equal at all four corners, so it
// is passed flat and its comparison with 0 stays exact.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTextScale;
uniform vec2 uFramebuffer;
out vec2 vUv;
out vec4 vColour;
flat out float vTextScale;
void main() {
    vUv = aUv;
    vColour = aColour;
    vTextScale = aTextScale;
    gl_Position = vec4(aPosition / uFramebuffer * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text: the glyph atlas holds distances in texels (128 on the outline, kDistancePerTexel per texel);
// scaled to screen pixels, a distance of +-0.5 px spans the edge, which antialiases it by one pixel.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
uniform float uOnEdge;
uniform float uTexelsPerUnit;
in vec2 vUv;
in vec4 vColour;
flat in float vTextScale;
out vec4 fragColour;
void main() {
    if (vTextScale > 0.0) {
        float distance = (texture(uGlyphs, vUv).r - uOnEdge) * uTexelsPerUnit * vTextScale;
        fragColour = vec4(vColour.rgb, vColour.a * clamp(distance + 0.5, 0.0, 1.0));
    } else {
        fragColour = vColour * texture(uSprites, vUv);
    }
}
)";

GLuint texture(GLint internalFormat, GLenum format, int size, const std::uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows of the one-channel atlas are tightly packed bytes; the default alignment of 4 would
    // misread any row whose length is not a multiple of four. The default is put back afterwards
    // for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return id;
}

}  // namespace

// The batch holds a reference to this object as its sink, and the painter holds references to the
// atlases and the batch. The object therefore has to stay at one address, which the unique_ptr in
// UiRenderer provides, and the painter is declared after what it refers to.
struct UiRenderer::Gl final : UiBatchSink {
    FontAtlas fonts;
    SpriteAtlas sprites;
    UiBatch batch{*this};
    UiPainter painter{fonts, sprites, batch};
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint glyphTexture = 0;
    GLuint spriteTexture = 0;
    GLint framebufferUniform = -1;
    bool ready = false;
    // Copied from the batch in end(), so they hold the last finished frame's figures while the
    // batch counts the next one.
    int drawCalls = 0;
    int quads = 0;

    bool create();
    void release();
    void begin(glm::ivec2 framebufferSize);
    void end();
    void flush(std::span<const UiVertex> vertices) override;
};

// May return false with some objects already created; init() then calls release() to delete them.
bool UiRenderer::Gl::create() {
    if (!fonts.load()) return false;
    sprites.build(proceduralSprites());

    std::string error;
    program = linkShaderProgram(kVertexShader, kFragmentShader, error);
    if (!program) {
        logError("UI shader: " + error);
        return false;
    }
    glUseProgram(program);
    framebufferUniform = glGetUniformLocation(program, "uFramebuffer");
    glUniform1i(glGetUniformLocation(program, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(program, "uGlyphs"), 1);
    // The shader reads atlas bytes as 0..1, so the outline value is divided by 255, and the factor
    // below turns a difference back into texels: a byte kDistancePerTexel above the outline counts
    // as 1.
    glUniform1f(glGetUniformLocation(program, "uOnEdge"), FontAtlas::kOnEdgeValue / 255.0f);
    glUniform1f(glGetUniformLocation(program, "uTexelsPerUnit"), 255.0f / FontAtlas::kDistancePerTexel);
    glUseProgram(0);

    glyphTexture = texture(GL_R8, GL_RED, FontAtlas::kAtlasSize, fonts.pixels().data());
    spriteTexture = texture(GL_RGBA8, GL_RGBA, SpriteAtlas::kAtlasSize, sprites.pixels().data());

    std::vector<GLushort> indices(UiBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < UiBatch::kMaxQuads; ++q) {
        // The last quad starts at 16383 * 4 = 65532, and its fourth corner is 65535, the largest
        // 16-bit index. Raising kMaxQuads would wrap these values.
        const auto v = static_cast<GLushort>(q * 4);
        // Two triangles that share the diagonal from lower-left to upper-right, matching the
        // corner order of QuadCorners.
        const GLushort quad[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                  v, static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Only storage is reserved here, sized for a full batch, because flush() overwrites its
    // contents and cannot enlarge it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(UiBatch::kMaxQuads * 4 * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    glGenBuffers(1, &indexBuffer);
    // Bound while the vertex array is bound, so the vertex array remembers it and begin() does not
    // have to bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so bytes 0..255 arrive in the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, textScale)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // GL keeps an error flag until it is read, so one check here covers the calls above.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        logError("UI renderer set-up failed with GL error " + std::to_string(error));
        return false;
    }
    return true;
}

// Zeroing the names makes a second call harmless, as happens when init() fails and the destructor
// runs later.
void UiRenderer::Gl::release() {
    if (program) glDeleteProgram(program);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    if (glyphTexture) glDeleteTextures(1, &glyphTexture);
    if (spriteTexture) glDeleteTextures(1, &spriteTexture);
    program = vertexArray = vertexBuffer = indexBuffer = glyphTexture = spriteTexture = 0;
    ready = false;
}

void UiRenderer::Gl::begin(glm::ivec2 framebufferSize) {
    batch.resetCounts();
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of 1 so that drawing over an opaque framebuffer leaves it opaque:
    // a source alpha of 0.5 over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The program has to be in use before its uniform is set.
    glUseProgram(program);
    glUniform2f(framebufferUniform, static_cast<float>(framebufferSize.x),
                static_cast<float>(framebufferSize.y));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glBindVertexArray(vertexArray);
    // The array buffer binding is not part of the vertex array state, and flush() uploads through
    // it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
}

void UiRenderer::Gl::end() {
    // Comes before the counts are read, so the last partial batch is included, and before the
    // unbinding, as it still draws.
    batch.flush();
    drawCalls = batch.flushes();
    quads = batch.quads();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

// Each batch is written from offset 0, so the same indices serve again: 8 vertices are 2 quads and
// draw 12 indices.
void UiRenderer::Gl::flush(std::span<const UiVertex> vertices) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
}

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    if (gl_) gl_->release();
}

// Can be called again: the old GL objects are deleted before a fresh set is built.
bool UiRenderer::init() {
    if (gl_) gl_->release();
    gl_ = std::make_unique<Gl>();
    gl_->ready = gl_->create();
    if (!gl_->ready) gl_->release();
    return gl_->ready;
}

bool UiRenderer::ready() const {
    return gl_ && gl_->ready;
}

// A skipped draw leaves drawCalls() and quads() at their previous values.
void UiRenderer::draw(const Scene& scene, glm::ivec2 framebufferSize) {
    if (!ready() || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
    gl_->begin(framebufferSize);
    gl_->painter.paintScene(scene, glm::vec2(framebufferSize));
    gl_->end();
}

void UiRenderer::draw(const Scene& scene, glm::ivec2 framebufferSize, const TouchControls& touchControls) {
    if (!ready() || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
    gl_->begin(framebufferSize);
    // Asked before painting, because the overlay has to go beneath the canvases when the scene
    // does not place it itself.
    if (!showsTouchControls(scene))
        paintTouchOverlay(gl_->painter, touchControls, glm::vec2(framebufferSize));
    gl_->painter.paintScene(scene, glm::vec2(framebufferSize));
    gl_->end();
}

int UiRenderer::drawCalls() const {
    return gl_ ? gl_->drawCalls : 0;
}

int UiRenderer::quads() const {
    return gl_ ? gl_->quads : 0;
}

}  // namespace precinct
