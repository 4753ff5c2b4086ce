/*
 * Draws a frame in three steps: prepare brings the drawable lists, batches and GPU buffers up to
 * date, drawCamera runs for each camera in turn, and the UI goes on top. The geometry's ranges
 * stay on the CPU, where drawRanges culls and sorts them, while the vertices come from whichever
 * batch buffer the caller has bound, so the two must always belong together. GL state carries over
 * between passes, and much of the order below exists to leave it as the next pass expects.
 */
#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_objects.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl/view_frustum.h"
#include "platform/render/ui_gl/ui_renderer.h"
#include "platform/scene.h"
#include "platform/window/window.h"

namespace precinct {

// Keeps the GL objects out of the header. The textures are indexed by TextureKind and start as 0,
// so a renderer given up halfway through create can still be destroyed.
struct Renderer::Gpu {
    GlProgram flat;
    GlProgram textured;
    std::array<GLuint, kTextureKindCount> textures{};
    GlBatchBuffer staticBuffer;
    GlBatchBuffer movingBuffer;
    GlBatchBuffer spriteBuffer;
    GlBatchBuffer particleBuffer;
    UiRenderer ui;

    // The textures are bare GL names, so they are deleted by hand, and this needs the context to
    // be current.
    ~Gpu() {
        for (const GLuint t : textures)
            if (t) glDeleteTextures(1, &t);
    }
};

namespace {

// The depth offset of decals: the slope term keeps marks on walls seen at a glancing angle in front,
// the constant one those seen head on.
constexpr float kDecalOffsetFactor = -1.0f;
// Negative values lower the depth, which counts as nearer under the GL_LEQUAL test set in
// drawCamera.
constexpr float kDecalOffsetUnits = -2.0f;

// The mode is a float because it travels as the first component of the fog vector. A mode outside
// the three cases means no fog.
float shaderFogMode(const RenderSettings& s) {
    if (!s.fog) return kShaderFogOff;
    switch (s.fogMode) {
        case FogMode::Linear:
            return kShaderFogLinear;
        case FogMode::Exponential:
            return kShaderFogExponential;
        case FogMode::ExponentialSquared:
            return kShaderFogExponentialSquared;
    }
    return kShaderFogOff;
}

// The defaults describe a scene without a sun: its colour is black, and the direction is still a
// unit vector.
struct Lighting {
    glm::vec3 towardsSun{0.0f, 1.0f, 0.0f};
    glm::vec3 sunColour{0.0f};
    glm::vec3 ambient{0.0f};
};

// Uniforms belong to a program, so this runs for both programs on each camera. It leaves p in use.
void setFrameUniforms(const GlProgram& p, const glm::mat4& viewProjection, const glm::mat4& view,
                      const Lighting& light, const RenderSettings& s) {
    glUseProgram(p.id());
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, &view[0][0]);
    glUniform3fv(p.towardsSun, 1, &light.towardsSun[0]);
    glUniform3fv(p.sunColour, 1, &light.sunColour[0]);
    glUniform3fv(p.ambient, 1, &light.ambient[0]);
    // The value persists in the program, and drawCamera sets it to 0 for particles; without this
    // reset the next camera's meshes would be unlit.
    glUniform1f(p.lit, 1.0f);
    glUniform3f(p.fogColour, s.fogColor.x, s.fogColor.y, s.fogColor.z);
    glUniform4f(p.fog, shaderFogMode(s), s.fogDensity, s.linearFogStart, s.linearFogEnd);
    glUniform1i(p.texture, 0);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(Window& window, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(window));
    if (!r->gpu_->flat.build(meshVertexShader(), meshFragmentShader(false), error) ||
        !r->gpu_->textured.build(meshVertexShader(), meshFragmentShader(true), error))
        return nullptr;
    for (int k = 0; k < kTextureKindCount; ++k)
        r->gpu_->textures[static_cast<std::size_t>(k)] = uploadTexture(static_cast<TextureKind>(k));
    // Without the UI the world still draws; the UI renderer has logged why.
    r->gpu_->ui.init();
    // Catches errors from the uploads above, which do not report them here themselves. glGetError
    // also returns a flag still pending from earlier GL calls.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return nullptr;
    }
    return r;
}

Renderer::Renderer(Window& window) : window_(window), gpu_(std::make_unique<Gpu>()) {}

// Defined here because unique_ptr needs the complete Gpu type to delete it.
Renderer::~Renderer() = default;

// The lists come first, since refresh also tells the batcher which scene to follow. Static
// geometry is uploaded only when it changed, moving geometry on each call.
void Renderer::prepare(Scene& scene) {
    drawables_.refresh(scene, batcher_);
    batcher_.update();
    if (batcher_.staticChanged()) gpu_->staticBuffer.upload(batcher_.staticGeometry(), GL_STATIC_DRAW);
    gpu_->movingBuffer.upload(batcher_.movingGeometry(), GL_STREAM_DRAW);
}

// Scans and bakes ahead of the first frame. draw calls prepare again, but with the load count
// unchanged it does not take the scene anew.
void Renderer::sceneLoaded(Engine& engine) {
    prepare(engine.scene());
}

void Renderer::present(Engine& engine) {
    draw(engine.scene());
}

void Renderer::draw(Scene& scene) {
    prepare(scene);
    const MeshBatcher::Stats& meshes = batcher_.stats();
    // Cleared for each frame because drawCamera and drawRanges add to the counts.
    stats_ = {};
    stats_.staticMeshes = meshes.staticMeshes;
    stats_.movingMeshes = meshes.movingMeshes;
    stats_.droppedMeshes = meshes.droppedMeshes;
    stats_.unknownMeshes = meshes.unknownMeshes;
    stats_.staticBakes = meshes.staticBakes;
    stats_.staticRebakes = meshes.staticRebakes;

    const glm::ivec2 size = window_.framebufferSize();
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the scissor box and the write masks, so whatever earlier drawing left set
    // would limit the clears below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (drawables_.cameras().empty()) {
        // Nothing looks at the world: the sky alone, under the UI.
        const glm::vec4 sky = drawables_.settings().skyColor;
        glClearColor(sky.x, sky.y, sky.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : drawables_.cameras()) drawCamera(*camera, size);
    stats_.cameras = static_cast<int>(drawables_.cameras().size());

    if (gpu_->ui.ready()) {
        if (touchControlsShown_) {
            gpu_->ui.draw(scene, size, scene.engine().controls());
        } else {
            gpu_->ui.draw(scene, size);
        }
        stats_.uiDrawCalls = gpu_->ui.drawCalls();
        stats_.drawCalls += stats_.uiDrawCalls;
    }
    glBindVertexArray(0);
}

// Expects the buffer of this geometry to be bound and, for blended ranges, the ordinary alpha
// blend to be set; it restores that blend and the polygon offset at the end. Sorting holds within
// one call, not across calls.
void Renderer::drawRanges(const BatchGeometry& geometry, LayerMask mask, bool transparent,
                          const ViewFrustum& seen, glm::vec3 eye) {
    // Opaque ranges nearest first, so the depth test spares the pixels behind them; blended ones
    // furthest first, so they blend over what is behind them.
    drawOrder_.clear();
    // Reserving for the geometry's full capacity keeps later frames from growing the list.
    drawOrder_.reserve(geometry.ranges.capacity());
    for (std::uint32_t i = 0; i < geometry.ranges.size(); ++i) {
        const DrawRange& range = geometry.ranges[i];
        if (range.key.transparent != transparent || !maskHas(mask, range.key.layer)) continue;
        if (!seen.mayShow(range.low, range.high)) continue;
        // Takes the point of the range's box closest to the eye, which is the eye itself when
        // inside. From the origin, a box from (3,-1,4) to (5,1,6) gives (3,0,4) and a squared
        // distance of 25, stored as 25 for opaque and -25 for blended.
        const glm::vec3 nearest = glm::clamp(eye, range.low, range.high);
        const float distance = glm::dot(nearest - eye, nearest - eye);
        drawOrder_.push_back({transparent ? -distance : distance, i});
    }
    // Pairs compare by distance and then by index, so ranges at equal distance keep their order in
    // the geometry from frame to frame.
    std::sort(drawOrder_.begin(), drawOrder_.end());
    bool additive = false;
    bool offset = false;
    for (const auto& [distance, i] : drawOrder_) {
        const DrawRange& range = geometry.ranges[i];
        if (range.key.additive != additive) {
            additive = range.key.additive;
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (range.key.decal != offset) {
            // Decals lie on surfaces: pulled towards the camera so they win the depth test against them.
            offset = range.key.decal;
            if (offset) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(kDecalOffsetFactor, kDecalOffsetUnits);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        if (range.key.texture == TextureKind::None) {
            glUseProgram(gpu_->flat.id());
        } else {
            glUseProgram(gpu_->textured.id());
            glBindTexture(GL_TEXTURE_2D, gpu_->textures[static_cast<std::size_t>(range.key.texture)]);
        }
        GlBatchBuffer::draw(range);
        ++stats_.drawCalls;
    }
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets the state it relies on again for each camera, as the previous one ends with culling and
// blending off.
void Renderer::drawCamera(const Camera& camera, glm::ivec2 size) {
    const RenderSettings& settings = drawables_.settings();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * view;

    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClearColor(settings.skyColor.x, settings.skyColor.y, settings.skyColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }

    Lighting light;
    light.ambient = glm::vec3(settings.ambientLight);
    if (const Light* sun = drawables_.sun()) {
        // The light shines along its forward axis, so the way to the sun is the opposite.
        light.towardsSun = -sun->transform().forward();
        light.sunColour = glm::vec3(sun->color) * sun->intensity;
    }
    setFrameUniforms(gpu_->flat, viewProjection, view, light, settings);
    setFrameUniforms(gpu_->textured, viewProjection, view, light, settings);
    glActiveTexture(GL_TEXTURE0);

    // The game's frame is left-handed: the view matrix mirrors it, so outward faces wind clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    const LayerMask mask = camera.cullingMask;
    const ViewFrustum seen(viewProjection);
    const glm::vec3 eyePosition = camera.transform().position();
    // Opaque meshes from both buffers are drawn before anything blended, so that the depth buffer
    // is complete when blending starts.
    gpu_->staticBuffer.bind();
    drawRanges(batcher_.staticGeometry(), mask, false, seen, eyePosition);
    gpu_->movingBuffer.bind();
    drawRanges(batcher_.movingGeometry(), mask, false, seen, eyePosition);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces still test depth but do not write it, so they cannot hide others drawn
    // after them.
    glDepthMask(GL_FALSE);
    gpu_->staticBuffer.bind();
    drawRanges(batcher_.staticGeometry(), mask, true, seen, eyePosition);
    gpu_->movingBuffer.bind();
    drawRanges(batcher_.movingGeometry(), mask, true, seen, eyePosition);

    const Transform& eye = camera.transform();
    // quads_ is refilled for each camera, so its upload and drawing must finish within this call.
    quads_.bake(drawables_, mask, eyePosition, eye.forward(), eye.up());
    stats_.sprites += static_cast<int>(quads_.sprites().vertices.size() / 4);
    stats_.particles += static_cast<int>(quads_.particles().vertices.size() / 4);
    stats_.droppedQuads += quads_.droppedQuads();
    // Quads can be seen from either side, and culling would drop those whose winding faces away.
    glDisable(GL_CULL_FACE);
    if (!quads_.sprites().ranges.empty()) {
        gpu_->spriteBuffer.upload(quads_.sprites(), GL_STREAM_DRAW);
        // The baker has already applied the camera's mask, hence kAllLayers.
        drawRanges(quads_.sprites(), kAllLayers, true, seen, eyePosition);
    }
    if (!quads_.particles().ranges.empty()) {
        // glUniform1f acts on the program in use, so it is selected first. Particle textures are
        // never None, so drawRanges draws them all with this program.
        glUseProgram(gpu_->textured.id());
        glUniform1f(gpu_->textured.lit, 0.0f);
        gpu_->particleBuffer.upload(quads_.particles(), GL_STREAM_DRAW);
        drawRanges(quads_.particles(), kAllLayers, true, seen, eyePosition);
    }
    // Depth writes must be back on before the next camera clears its depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::finish() const {
    glFinish();
}

// The size is asked for at the call, so read the frame before the window is resized.
void Renderer::readFrame(FrameImage& out) const {
    ScreenshotWriter::readFrame(window_.framebufferSize(), out);
}

bool Renderer::writeScreenshot(const std::filesystem::path& file, std::string& error) {
    return screenshots_.capture(window_.framebufferSize(), file, error);
}

}  // namespace precinct
