#pragma once
// Keeps handles to what the renderer reads in the scene (cameras, the sun, render settings, particle
// systems, sprites; mesh renderers through the MeshBatcher), so a frame does not search the scene.
//
// The lists are taken again after every load, whenever the number of live objects and components
// changed, when a listed component has been freed, and every kRescanFrames drawn frames in any case
// (which catches a component added in the same frame as another one went away).
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_render_settings.h"
#include "platform/render/sprite_renderer.h"

namespace precinct {

class MeshBatcher;
class Scene;

class SceneDrawables {
public:
    static constexpr std::uint64_t kRescanFrames = 120;

    // Brings the lists (and the batcher's) up to date with the scene; call once per drawn frame,
    // before the batcher's update.
    void refresh(Scene& scene, MeshBatcher& meshes);

    // Cameras that draw this frame (enabled, on active objects), by depth, then creation order.
    const std::vector<Camera*>& cameras() const { return drawing_; }
    // The first enabled directional light on an active object, in creation order; null for none.
    const Light* sun() const { return sun_; }
    // The scene's render settings; the defaults when the scene has none.
    const RenderSettings& settings() const { return settings_; }
    const std::vector<Handle<ParticleSystem>>& particleSystems() const { return particles_; }
    const std::vector<Handle<SpriteRenderer>>& sprites() const { return sprites_; }

private:
    void rescan(Scene& scene);
    void pickThisFrame();

    std::vector<Handle<Camera>> cameraHandles_;
    std::vector<Handle<Light>> lights_;
    std::vector<Handle<ParticleSystem>> particles_;
    std::vector<Handle<SpriteRenderer>> sprites_;
    Handle<SceneRenderSettings> settingsHolder_;
    std::vector<Camera*> drawing_;  // valid for the frame it was picked in only
    std::vector<Camera*> foundCameras_;
    std::vector<Light*> foundLights_;
    std::vector<ParticleSystem*> foundParticles_;
    std::vector<SpriteRenderer*> foundSprites_;
    const Light* sun_ = nullptr;
    RenderSettings settings_;
    std::uint64_t seenLoad_ = 0;
    std::size_t seenLive_ = 0;
    std::uint64_t framesSinceScan_ = 0;
    bool scanned_ = false;
    bool freedSeen_ = false;
};

}  // namespace precinct
