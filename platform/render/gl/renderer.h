#pragma once
// The 3D renderer on OpenGL ES 3.0: draws what the scene's cameras see, then the UI, into the
// window's back buffer (the window shows it). As an engine system it draws in `present` and builds
// the static batches in `sceneLoaded`; `draw` also works on its own (screenshots of a headless run).
//
// Per camera, in order of depth: the clear its flags ask for (the scene's sky colour, its own
// background colour, or depth only, which is how the first-person weapon camera draws over the
// world), then the meshes of the layers in its culling mask (static batches, then moving meshes,
// opaque before blended; ranges wholly outside its view are skipped), then sprites and particles. Lighting is
// the first enabled directional light plus the scene's ambient colour; fog follows the scene's render
// settings. Contract: the window's context is current on the calling thread from creation to destruction, and
// a renderer draws the scenes of one engine (another engine needs a renderer of its own).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine_system.h"
#include "platform/render/gl/frame_image.h"
#include "platform/render/gl/mesh_batcher.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/gl/quad_baker.h"
#include "platform/render/gl/scene_drawables.h"
#include "platform/render/gl/screenshot_writer.h"

namespace precinct {

class Camera;
class Scene;
class ViewFrustum;
class Window;

struct RenderStats {
    int drawCalls = 0;    // GL draw calls of the last frame, UI included
    int uiDrawCalls = 0;  // of which the UI's
    int cameras = 0;
    int staticMeshes = 0;   // drawn from the static batches
    int movingMeshes = 0;   // baked this frame
    int droppedMeshes = 0;  // moving meshes over capacity, not drawn
    int unknownMeshes = 0;  // custom mesh names the renderer does not make
    int sprites = 0;        // sprite quads, summed over cameras
    int particles = 0;      // particle quads, summed over cameras
    int droppedQuads = 0;
    std::uint64_t staticBakes = 0;  // static batch builds since the scene loaded
    // Of those, the ones after the load's first: a static mesh shown, hidden, moved or changed.
    std::uint64_t staticRebakes = 0;
};

class Renderer : public EngineSystem {
public:
    // Builds the shaders, textures and the UI renderer; null with the reason when GL refuses.
    static std::unique_ptr<Renderer> create(Window& window, std::string& error);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    // Draws the scene into the window's back buffer at its framebuffer size.
    void draw(Scene& scene);
    const RenderStats& stats() const { return stats_; }
    // Whether the UI pass draws the on-screen touch controls under the canvases.
    void setTouchControlsShown(bool shown) { touchControlsShown_ = shown; }

    // Waits until the GPU (or the software rasteriser's threads) has finished the frame: benchmarks
    // time the whole frame this way; a window's swap waits on its own.
    void finish() const;

    // The frame last drawn, as it is in the back buffer (valid until the window swaps).
    void readFrame(FrameImage& out) const;
    bool writeScreenshot(const std::filesystem::path& file, std::string& error);

    void present(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // For tests: whether a renderer's mesh is drawn from the static batches.
    bool isBatched(const MeshRenderer& renderer) const { return batcher_.isBatched(renderer); }

private:
    struct Gpu;
    explicit Renderer(Window& window);

    // Brings the lists and batches up to date and uploads what changed.
    void prepare(Scene& scene);
    void drawCamera(const Camera& camera, glm::ivec2 size);
    void drawRanges(const BatchGeometry& geometry, LayerMask mask, bool transparent, const ViewFrustum& seen,
                    glm::vec3 eye);

    Window& window_;
    std::unique_ptr<Gpu> gpu_;
    ShapeLibrary shapes_;
    MeshBatcher batcher_{shapes_};
    SceneDrawables drawables_;
    QuadBaker quads_;
    ScreenshotWriter screenshots_;
    std::vector<std::pair<float, std::uint32_t>> drawOrder_;  // scratch: ranges to draw, by distance
    RenderStats stats_;
    bool touchControlsShown_ = false;
};

}  // namespace precinct
