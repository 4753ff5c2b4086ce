/*
 * Turns the sprites and particles that a camera's mask lets through into world-space quads, held
 * in two geometries on the CPU side. bake empties both, fills the sprites and then calls
 * bakeParticles; both append through addQuad. The result depends on the eye and its axes, so it
 * holds for one camera and has to be used before the next bake overwrites it.
 */
#include "platform/render/gl/quad_baker.h"

#include "platform/render/gl/mesh_baker.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/gl/scene_drawables.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

// The texture a sprite name draws with (procedural_art.h).
TextureKind spriteTexture(std::string_view sprite) {
    if (sprite == kSpotSprite) return TextureKind::Spot;
    if (sprite == kHoleSprite) return TextureKind::Hole;
    if (sprite == kSparkSprite) return TextureKind::Spark;
    if (sprite == kSmokeSprite) return TextureKind::Smoke;
    if (sprite == kDebrisSprite) return TextureKind::Debris;
    return TextureKind::White;
}

// Every texture a sprite name can give, in key order.
constexpr TextureKind kSpriteTextures[] = {TextureKind::White, TextureKind::Spot,  TextureKind::Hole,
                                           TextureKind::Spark, TextureKind::Smoke, TextureKind::Debris};

}  // namespace

QuadBaker::QuadBaker() {
    // Capacity is set once for each kind: 8192 quads take 32768 vertices and 49152 indices.
    // Particles can need 12 ranges, two blends times six textures.
    sprites_.reset(kQuadCapacity * 4, kQuadCapacity * 6, kTextureKindCount);
    particles_.reset(kQuadCapacity * 4, kQuadCapacity * 6, 2 * std::size(kSpriteTextures));
}

// Appends one quad whose corners go round its edge in the order of kUv. When the buffer is full
// the geometry stays untouched, the quad is counted in dropped_ and the callers here carry on.
bool QuadBaker::addQuad(BatchGeometry& out, BatchKey key, const std::array<glm::vec3, 4>& corners,
                        glm::vec3 normal, glm::vec4 colour) {
    if (!out.fits(4, 6)) {
        ++dropped_;
        return false;
    }
    // Both offsets are read before the append, so they mark where this quad begins. With 8
    // vertices present, base is 8 and the triangles are 8, 9, 10 and 8, 10, 11.
    const std::size_t first = out.indices.size();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    constexpr std::array<glm::vec2, 4> kUv{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1),
                                           glm::vec2(0, 1)};
    const auto packed = packVertexColour(colour);
    for (std::size_t i = 0; i < 4; ++i) out.vertices.push_back({corners[i], normal, packed, kUv[i]});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    out.noteMesh(key, first, base);
    return true;
}

void QuadBaker::bake(const SceneDrawables& drawables, LayerMask mask, glm::vec3 eye, glm::vec3 forward,
                     glm::vec3 up) {
    sprites_.clear();
    particles_.clear();
    dropped_ = 0;
    // Layers are already picked by the mask, so quads group by texture alone: one pass per sprite
    // texture keeps the ranges in key order.
    for (const TextureKind texture : kSpriteTextures) {
        for (const Handle<SpriteRenderer>& h : drawables.sprites()) {
            const SpriteRenderer* sprite = h.get();
            if (!sprite || !sprite->isActiveAndEnabled() || spriteTexture(sprite->sprite) != texture)
                continue;
            // The mask is applied here and the key's layer keeps its default, so the drawing code
            // must not filter these ranges by the camera's mask again.
            if (!maskHas(mask, sprite->object().layer())) continue;
            const glm::mat4 world = worldMatrix(sprite->transform());
            std::array<glm::vec3, 4> corners;
            constexpr std::array<glm::vec2, 4> kCorners{glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f),
                                                        glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)};
            for (std::size_t i = 0; i < 4; ++i)
                corners[i] = glm::vec3(world * glm::vec4(kCorners[i], 0.0f, 1.0f));
            // The Z column carries the object's scale, which is divided out; a zero scale falls
            // back to +Z instead of dividing by zero.
            glm::vec3 normal = glm::vec3(world[2]);
            const float length = glm::length(normal);
            normal = length > 0 ? normal / length : glm::vec3(0, 0, 1);
            // Faces the normal to the eye: a sprite at z = 5 with normal +Z, seen from z = 0,
            // gives a dot of -5 and is lit as -Z.
            if (glm::dot(normal, eye - glm::vec3(world[3])) < 0) normal = -normal;
            addQuad(sprites_, BatchKey{.transparent = true, .decal = true, .texture = texture}, corners,
                    normal, sprite->color);
        }
    }
    bakeParticles(drawables, mask, forward, up);
}

void QuadBaker::bakeParticles(const SceneDrawables& drawables, LayerMask mask, glm::vec3 forward,
                              glm::vec3 up) {
    // In this left-handed frame up cross forward is right: (0,1,0) x (0,0,1) = (1,0,0). The two
    // must not be parallel.
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const glm::vec3 towardsEye = -forward;
    // One pass per blend and texture keeps the ranges in key order: one draw call for each pair seen.
    for (const bool additive : {false, true}) {
        for (const TextureKind texture : kSpriteTextures) {
            const BatchKey key{.transparent = true, .additive = additive, .texture = texture};
            for (const Handle<ParticleSystem>& h : drawables.particleSystems()) {
                const ParticleSystem* system = h.get();
                if (!system || system->particleCount() == 0 || !system->isActiveAndEnabled()) continue;
                if ((system->blend == ParticleBlend::Additive) != additive) continue;
                if (spriteTexture(system->sprite) != texture || !maskHas(mask, system->object().layer()))
                    continue;
                const bool alongVelocity = texture == TextureKind::Spark;
                // Each system refills scratch_, so its quads are written before the next system is
                // read.
                const int count = system->getParticles(scratch_);
                for (int i = 0; i < count; ++i) {
                    const Particle& p = scratch_[static_cast<std::size_t>(i)];
                    const float half = system->sizeOf(p) * 0.5f;
                    glm::vec3 across = right;
                    glm::vec3 above = up;
                    if (alongVelocity) {
                        // The streak (the texture's u) turned to the velocity as the camera sees it.
                        const glm::vec3 seen = p.velocity - forward * glm::dot(p.velocity, forward);
                        const float length = glm::length(seen);
                        // Looking along +Z, velocity (3,4,5) is seen as (3,4,0), so across is
                        // (0.6,0.8,0) and above (-0.8,0.6,0). A spark flying almost straight along
                        // the view has no usable direction and keeps the camera's axes.
                        if (length > 1e-4f) {
                            across = seen / length;
                            above = glm::cross(forward, across);
                        }
                    }
                    const glm::vec3 r = across * half;
                    const glm::vec3 u = above * half;
                    addQuad(particles_, key,
                            {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                            towardsEye, system->colorOf(p));
                }
            }
        }
    }
}

}  // namespace precinct
