/*
 * Keeps one entry per mesh renderer and bakes them into two batches: a static one, rebuilt only
 * when something in it changes, and a moving one, rebuilt on each update. takeScene() starts over
 * from a scene and sizes the static batch; followScene() pairs the entries with the scene's
 * current renderers; update() then compares each entry with its renderer, marks the static batch
 * dirty where needed and bakes. An entry leaves the static batch for the moving one when it turns
 * dynamic, keeps moving or no longer fits, and only takeScene() makes entries static.
 */
#include "platform/render/gl/mesh_batcher.h"

#include <algorithm>

#include "platform/render/gl/mesh_baker.h"
#include "platform/scene.h"

namespace precinct {
namespace {

// Decals are small and many, and lie all over: one range per kind costs less than splitting by cell.
std::uint32_t cellOf(const MeshShape* shape, const glm::mat4& pose) {
    return shape && shape->decal ? 0 : batchCell(glm::vec3(pose[3]));
}

}  // namespace

MeshBatcher::Entry MeshBatcher::entryFor(MeshRenderer& renderer, bool isStatic) const {
    Entry e;
    e.renderer = renderer;
    e.isStatic = isStatic;
    e.pose = worldMatrix(renderer.transform());
    lookChanged(e, renderer);
    // The cell comes last because it depends on the shape, which lookChanged() has just filled in.
    e.key.cell = cellOf(e.shape, e.pose);
    return e;
}

// Copies the renderer's current shape, colours and key into the entry while comparing, so a second
// call without a change in between returns false. On a fresh entry it serves to fill the fields.
bool MeshBatcher::lookChanged(Entry& e, const MeshRenderer& r) const {
    bool changed = false;
    const MeshShape* shape = shapes_.find(r);
    if (shape != e.shape) {
        e.shape = shape;
        changed = true;
    }
    const std::size_t count = std::min(r.materials.size(), kWatchedParts);
    if (count != e.colourCount) {
        e.colourCount = count;
        changed = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (r.materials[i].color != e.colours[i]) {
            e.colours[i] = r.materials[i].color;
            changed = true;
        }
    }
    BatchKey key;
    key.layer = static_cast<std::uint8_t>(r.object().layer());
    key.texture = shape ? shape->texture : TextureKind::None;
    key.decal = shape && shape->decal;
    // Only the first material's alpha decides for the whole mesh, since a mesh goes into one
    // range. Decals are always blended.
    key.transparent = key.decal || (!r.materials.empty() && r.materials.front().color.w < 1.0f);
    key.cell = key.decal ? 0 : e.key.cell;  // follows the pose, not the look
    if (key != e.key) {
        e.key = key;
        changed = true;
    }
    return changed;
}

// Grows the working lists when the entry count changes, so that the bakes on each update need not
// allocate for them.
void MeshBatcher::reserveScratch() {
    order_.reserve(entries_.size());
    merged_.reserve(entries_.size());
    // At most one range per mesh, and never more than the keys there are without cells.
    moving_.ranges.reserve(entries_.size() + kMaxRanges);
}

void MeshBatcher::takeScene(Scene& scene) {
    found_.clear();
    scene.findAll<MeshRenderer>(found_, true);
    entries_.clear();
    std::size_t vertexBound = 0;
    std::size_t indexBound = 0;
    for (MeshRenderer* r : found_) {
        entries_.push_back(entryFor(*r, !r->dynamic));
        // Dynamic renderers count towards the bound too, and so do hidden ones that were found, so
        // an entry shown later still has room.
        if (const MeshShape* shape = entries_.back().shape) {
            vertexBound += shape->vertices.size();
            indexBound += shape->indices.size();
        }
    }
    // The moving batch has a fixed size and is allocated only on the first scene.
    if (moving_.vertexCapacity == 0) moving_.reset(kMovingVertexCapacity, kMovingIndexCapacity, kMaxRanges);
    moving_.clear();
    static_.reset(vertexBound, indexBound, entries_.size() + kMaxRanges);
    reserveScratch();
    stats_ = {};
    lastWriteSerial_ = Transform::writeSerial();
    staticDirty_ = true;
}

// Carries known entries over with their pose and batch state. With old entries A, B (freed), C and
// found renderers A, C, D, the walk keeps A, skips B, keeps C and adds D. Skipping B marks the
// static batch dirty if B was baked in it.
void MeshBatcher::followScene(Scene& scene) {
    found_.clear();
    scene.findAll<MeshRenderer>(found_, true);
    // Both lists are in creation order and the old one holds nothing the new one lacks but renderers
    // that are freed or being destroyed, so one walk pairs them.
    // Renderers being destroyed are in neither list's future: they are passed over.
    merged_.clear();
    std::size_t old = 0;
    const auto gone = [this](std::size_t i) {
        const MeshRenderer* r = entries_[i].renderer.get();
        return !r || r->pendingDestroy();
    };
    for (MeshRenderer* r : found_) {
        while (old < entries_.size() && entries_[old].renderer.get() != r && gone(old)) {
            if (entries_[old].inBatch) staticDirty_ = true;
            ++old;
        }
        if (old < entries_.size() && entries_[old].renderer.get() == r) {
            merged_.push_back(entries_[old++]);
        } else {
            // Newcomers start as moving, because the static batch was sized without them and
            // adding them would force a rebake.
            merged_.push_back(entryFor(*r, false));
        }
    }
    for (; old < entries_.size(); ++old)
        if (entries_[old].inBatch) staticDirty_ = true;
    // Swapping keeps the memory of both lists for the next call.
    entries_.swap(merged_);
    reserveScratch();
}

void MeshBatcher::update() {
    ++frame_;
    const std::uint64_t serial = Transform::writeSerial();
    // An unchanged serial means no transform was written since the last update, so the matrices of
    // baked entries need not be rebuilt.
    const bool anyMoved = serial != lastWriteSerial_;
    lastWriteSerial_ = serial;
    sawFreed_ = false;
    stats_.unknownMeshes = 0;
    for (Entry& e : entries_) {
        MeshRenderer* r = e.renderer.get();
        if (!r) {
            // The flag makes a freed renderer count once; its entry stays, hidden, until the lists
            // are next rebuilt.
            if (!e.freed) {
                e.freed = true;
                e.shown = false;
                sawFreed_ = true;
                if (e.inBatch) staticDirty_ = true;
            }
            continue;
        }
        const bool active = r->isActiveAndEnabled();
        if (active && !shapes_.find(*r)) ++stats_.unknownMeshes;
        if (e.isStatic && r->dynamic) {
            e.isStatic = false;
            if (e.inBatch) staticDirty_ = true;
        }
        if (!e.isStatic) {
            e.shown = active;
            continue;
        }
        // The rebake clears inBatch, so a hidden mesh dirties the batch once and not on every
        // update.
        if (!active) {
            e.shown = false;
            if (e.inBatch) staticDirty_ = true;
            continue;
        }
        // Entries outside the batch are checked even when nothing moved just now: a hidden one may
        // have moved earlier, and the serial has advanced past that since.
        if (anyMoved || !e.inBatch) {
            const glm::mat4 pose = worldMatrix(r->transform());
            if (pose != e.pose) {
                // A first move is baked in place. A second one within kRestlessFrames updates of
                // it hands the mesh to the moving batch, so continuous motion does not rebake the
                // static batch each time.
                if (e.lastMove != kNever && frame_ - e.lastMove <= kRestlessFrames) {
                    e.isStatic = false;
                    e.shown = true;
                    if (e.inBatch) staticDirty_ = true;
                    continue;
                }
                e.lastMove = frame_;
                e.pose = pose;
                e.key.cell = cellOf(e.shape, pose);
                staticDirty_ = true;
            }
        }
        if (lookChanged(e, *r)) staticDirty_ = true;
        e.shown = e.shape != nullptr;
        // Catches a mesh that has come back into view or has lost its shape.
        if (e.shown != e.inBatch) staticDirty_ = true;
    }
    // Saved first, as rebakeStatic() clears the dirty flag.
    staticChanged_ = staticDirty_;
    if (staticDirty_) rebakeStatic();
    // Runs after the static bake so that a mesh which has just left the static batch is drawn in
    // this same update.
    bakeMoving();
}

// Rebuilds the whole static batch from the entries that update() left static and shown; those have
// a live renderer and a shape.
void MeshBatcher::rebakeStatic() {
    staticDirty_ = false;
    if (++stats_.staticBakes > 1) ++stats_.staticRebakes;
    order_.clear();
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.inBatch = false;
        if (e.isStatic && e.shown) order_.push_back(i);
    }
    const auto byKey = [this](std::uint32_t a, std::uint32_t b) {
        // Key order is what noteMesh() needs to keep one range per key; the index breaks ties, so
        // equal keys keep the entry order.
        return entries_[a].key != entries_[b].key ? entries_[a].key < entries_[b].key : a < b;
    };
    std::sort(order_.begin(), order_.end(), byKey);
    static_.clear();
    stats_.staticMeshes = 0;
    for (const std::uint32_t i : order_) {
        Entry& e = entries_[i];
        const MeshRenderer& r = *e.renderer;
        // Both positions are read before baking, as they mark where this mesh starts.
        const std::size_t first = static_.indices.size();
        const std::size_t firstVertex = static_.vertices.size();
        if (bakeMesh(*e.shape, e.pose, r.materials, static_)) {
            e.inBatch = true;
            ++stats_.staticMeshes;
            static_.noteMesh(e.key, first, firstVertex);
        } else {
            // Only a mesh swapped for a bigger one since the load can overflow the static bound.
            e.isStatic = false;
        }
    }
}

// Bakes the shown entries that are not static, with pose and look read afresh. Entries of freed
// renderers were hidden by update(), so the handles used here still resolve.
void MeshBatcher::bakeMoving() {
    order_.clear();
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.isStatic || !e.shown) continue;
        e.pose = worldMatrix(e.renderer->transform());
        lookChanged(e, *e.renderer);
        // Worked out after lookChanged(), which may have swapped the shape and with it whether
        // this is a decal.
        e.key.cell = cellOf(e.shape, e.pose);
        if (e.shape) order_.push_back(i);
    }
    const auto byKey = [this](std::uint32_t a, std::uint32_t b) {
        return entries_[a].key != entries_[b].key ? entries_[a].key < entries_[b].key : a < b;
    };
    std::sort(order_.begin(), order_.end(), byKey);
    moving_.clear();
    stats_.movingMeshes = 0;
    stats_.droppedMeshes = 0;
    for (const std::uint32_t i : order_) {
        Entry& e = entries_[i];
        const std::size_t first = moving_.indices.size();
        const std::size_t firstVertex = moving_.vertices.size();
        if (bakeMesh(*e.shape, e.pose, e.renderer->materials, moving_)) {
            ++stats_.movingMeshes;
            moving_.noteMesh(e.key, first, firstVertex);
        } else {
            // The loop goes on after a mesh that does not fit, so a smaller one later in the order
            // can still get in.
            ++stats_.droppedMeshes;
        }
    }
}

// True only for meshes in the static batch; moving and unknown renderers give false. It searches
// all entries in turn.
bool MeshBatcher::isBatched(const MeshRenderer& renderer) const {
    for (const Entry& e : entries_)
        if (e.renderer.get() == &renderer) return e.inBatch;
    return false;
}

}  // namespace precinct
