#pragma once
// Sprites (decals and signs) and particles as quads for one camera. A sprite is the unit square in
// its object's XY plane (scale is its size in metres), lit from the side the camera sees; a particle
// is a square of its size now (ParticleSystem::sizeOf), centred on it and facing the camera, unlit, in
// its colour now; a spark's square is turned so its streak lies along its velocity on the screen.
// Particles are not sorted by distance: a range (one blend and sprite) draws in emission order.
#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/render/gl/batch_geometry.h"
#include "platform/render/particle.h"
#include "platform/render/particle_system.h"

namespace precinct {

class SceneDrawables;

class QuadBaker {
public:
    // Quads per camera and kind; the rest are left out of that camera's frame and counted.
    static constexpr std::size_t kQuadCapacity = 8192;

    QuadBaker();

    // Bakes what a camera at `eye`, looking along `forward` with `up` above, sees through its mask.
    void bake(const SceneDrawables& drawables, LayerMask mask, glm::vec3 eye, glm::vec3 forward,
              glm::vec3 up);

    const BatchGeometry& sprites() const { return sprites_; }
    const BatchGeometry& particles() const { return particles_; }
    int droppedQuads() const { return dropped_; }

private:
    void bakeParticles(const SceneDrawables& drawables, LayerMask mask, glm::vec3 forward, glm::vec3 up);
    bool addQuad(BatchGeometry& out, BatchKey key, const std::array<glm::vec3, 4>& corners, glm::vec3 normal,
                 glm::vec4 colour);

    BatchGeometry sprites_;
    BatchGeometry particles_;
    std::array<Particle, ParticleSystem::kCapacity> scratch_{};
    int dropped_ = 0;
};

}  // namespace precinct
