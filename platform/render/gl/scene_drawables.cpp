/*
 * Keeps handles to a scene's cameras, lights, particle systems and sprites, and picks from them
 * each frame the cameras to draw, the sun and the settings. refresh searches the scene again only
 * when something hints at a change, and tells the mesh batcher at the same moments. The picked
 * pointers are raw and are renewed by each refresh.
 */
#include "platform/render/gl/scene_drawables.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/gl/mesh_batcher.h"
#include "platform/scene.h"

namespace precinct {
namespace {

template <class T>
void takeHandles(const std::vector<T*>& found, std::vector<Handle<T>>& out) {
    out.clear();
    for (T* c : found) out.emplace_back(c);
}

}  // namespace

void SceneDrawables::rescan(Scene& scene) {
    foundCameras_.clear();
    scene.findAll<Camera>(foundCameras_, true);
    takeHandles(foundCameras_, cameraHandles_);
    foundLights_.clear();
    scene.findAll<Light>(foundLights_, true);
    takeHandles(foundLights_, lights_);
    foundParticles_.clear();
    scene.findAll<ParticleSystem>(foundParticles_, true);
    takeHandles(foundParticles_, particles_);
    foundSprites_.clear();
    scene.findAll<SpriteRenderer>(foundSprites_, true);
    takeHandles(foundSprites_, sprites_);
    settingsHolder_ = scene.findFirst<SceneRenderSettings>(true);
    // Room for all cameras found, so picking them each frame does not allocate.
    drawing_.reserve(cameraHandles_.size());
    // Counted after the handles above are taken, so that any the scan adds do not look like a
    // change.
    seenLive_ = HandleTable::instance().liveCount();
    framesSinceScan_ = 0;
    freedSeen_ = false;
}

void SceneDrawables::refresh(Scene& scene, MeshBatcher& meshes) {
    const std::uint64_t load = scene.engine().sceneLoadCount();
    if (!scanned_ || load != seenLoad_) {
        scanned_ = true;
        seenLoad_ = load;
        rescan(scene);
        meshes.takeScene(scene);
    } else if (freedSeen_ || meshes.sawFreedRenderer() || HandleTable::instance().liveCount() != seenLive_ ||
               ++framesSinceScan_ >= kRescanFrames) {
        rescan(scene);
        meshes.followScene(scene);
    }
    pickThisFrame();
}

void SceneDrawables::pickThisFrame() {
    drawing_.clear();
    for (const Handle<Camera>& h : cameraHandles_) {
        Camera* camera = h.get();
        if (!camera) {
            freedSeen_ = true;
        } else if (camera->isActiveAndEnabled()) {
            drawing_.push_back(camera);
        }
    }
    // Insertion sort keeps creation order among equal depths without the buffer a stable sort takes.
    for (std::size_t i = 1; i < drawing_.size(); ++i)
        for (std::size_t j = i; j > 0 && drawing_[j]->depth < drawing_[j - 1]->depth; --j)
            std::swap(drawing_[j], drawing_[j - 1]);

    sun_ = nullptr;
    for (const Handle<Light>& h : lights_) {
        const Light* light = h.get();
        if (!light) {
            freedSeen_ = true;
        } else if (!sun_ && light->type == LightType::Directional && light->isActiveAndEnabled()) {
            sun_ = light;
        }
    }
    const SceneRenderSettings* holder = settingsHolder_.get();
    settings_ = holder ? holder->settings : RenderSettings{};
}

}  // namespace precinct
