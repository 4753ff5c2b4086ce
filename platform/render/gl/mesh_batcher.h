#pragma once
// Turns the scene's mesh renderers into a few draw ranges.
//
// Every mesh renderer the scene holds when it loads (active or not) starts as static, unless it is
// marked `dynamic` (it moves or is a pooled copy): it is baked into the static geometry, which is
// re-baked only when one of them is shown, hidden, recoloured, changes layer or mesh, or moves. A
// static mesh that moves once (the world recentred under it) is re-baked where it now is; one that
// moves again within kRestlessFrames drawn frames is a moving mesh from then on, and so is one marked
// dynamic after the load. Moving meshes, dynamic ones and every renderer added after the load are
// baked again each frame into the moving geometry. Both geometries group by BatchKey, so a district
// draws in as many calls as it has layer, texture and blending combinations in the cells a camera sees.
// Decal meshes (bullet marks) are blended whatever their alpha and not split by cell: every mark of one
// kind and layer is one range.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/handle.h"
#include "platform/render/gl/batch_geometry.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/mesh_renderer.h"

namespace precinct {

class Scene;

class MeshBatcher {
public:
    // Moving meshes baked per frame; what does not fit is not drawn that frame, and counted.
    static constexpr std::size_t kMovingVertexCapacity = std::size_t{1} << 17;
    static constexpr std::size_t kMovingIndexCapacity = std::size_t{3} << 17;
    static constexpr std::size_t kMaxRanges = 2 * layer::kCount * kTextureKindCount;
    // Material colours compared to notice a recolour; further parts of a mesh are not watched.
    static constexpr std::size_t kWatchedParts = 4;
    static constexpr std::uint64_t kRestlessFrames = 30;

    struct Stats {
        int staticMeshes = 0;             // baked in the static geometry
        int movingMeshes = 0;             // baked this frame
        int droppedMeshes = 0;            // moving meshes left out this frame for want of room
        int unknownMeshes = 0;            // shown renderers whose custom mesh name the renderer does not make
        std::uint64_t staticBakes = 0;    // since the last load
        std::uint64_t staticRebakes = 0;  // of those, the ones after the load's first bake
    };

    explicit MeshBatcher(const ShapeLibrary& shapes) : shapes_(shapes) {}

    // After a load: every mesh renderer in the scene becomes static, at its pose of now.
    void takeScene(Scene& scene);
    // After components came or went: new renderers are moving ones, freed ones are dropped.
    void followScene(Scene& scene);
    // Once per drawn frame: notices what changed, re-bakes the static geometry if needed, bakes the
    // moving meshes.
    void update();

    const BatchGeometry& staticGeometry() const { return static_; }
    const BatchGeometry& movingGeometry() const { return moving_; }
    // Whether the last update re-baked the static geometry (it must be uploaded again).
    bool staticChanged() const { return staticChanged_; }
    // Whether the last update met a renderer that has been freed (the scene changed under it).
    bool sawFreedRenderer() const { return sawFreed_; }
    const Stats& stats() const { return stats_; }
    // Whether the renderer is baked in the static geometry as of the last update.
    bool isBatched(const MeshRenderer& renderer) const;

private:
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    struct Entry {
        Handle<MeshRenderer> renderer;
        const MeshShape* shape = nullptr;
        glm::mat4 pose{1.0f};  // the pose last baked at
        std::array<glm::vec4, kWatchedParts> colours{};
        std::size_t colourCount = 0;
        BatchKey key;
        std::uint64_t lastMove = kNever;
        bool isStatic = false;
        bool shown = false;    // active, enabled and with a mesh, as of the last update
        bool inBatch = false;  // in the static geometry as last baked
        bool freed = false;
    };

    Entry entryFor(MeshRenderer& renderer, bool isStatic) const;
    // Whether the renderer's look (mesh, colours, key) differs from the entry's; updates the entry.
    bool lookChanged(Entry& entry, const MeshRenderer& renderer) const;
    void rebakeStatic();
    void bakeMoving();
    void reserveScratch();

    const ShapeLibrary& shapes_;
    std::vector<Entry> entries_;  // in component creation order
    std::vector<Entry> merged_;   // scratch for followScene
    std::vector<MeshRenderer*> found_;
    std::vector<std::uint32_t> order_;  // scratch: entries to bake, sorted by key
    BatchGeometry static_;
    BatchGeometry moving_;
    Stats stats_;
    std::uint64_t frame_ = 0;
    std::uint64_t lastWriteSerial_ = 0;
    bool staticDirty_ = false;
    bool staticChanged_ = false;
    bool sawFreed_ = false;
};

}  // namespace precinct
