#pragma once
// Bullet bodies, small shapes and the physics cores taken from large chunks instead of one heap block
// each, so what a step walks lies side by side in creation order, not scattered among the scene's own
// allocations. Blocks are reused, never returned to the heap.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/physics/internal/bullet.h"
#include "platform/physics/internal/shapes.h"

namespace precinct::physics_detail {

template <std::size_t Size>
class Slab {
public:
    void* take() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (used_ == kBlocksPerChunk) {
            chunks_.push_back(std::make_unique<Block[]>(kBlocksPerChunk));
            used_ = 0;
        }
        return &chunks_.back()[used_++];
    }
    void give(void* p) { free_.push_back(p); }

    // One per block size for the whole program. Never destroyed: components freed during static
    // destruction still hand their blocks back.
    static Slab& shared() {
        static Slab* slab = new Slab;
        return *slab;
    }

private:
    static constexpr std::size_t kBlocksPerChunk = 256;
    struct alignas(16) Block {
        unsigned char bytes[Size];
    };
    std::vector<std::unique_ptr<Block[]>> chunks_;
    std::vector<void*> free_;
    std::size_t used_ = kBlocksPerChunk;
};

// The block size the small shapes share.
inline constexpr std::size_t kSmallShapeSize =
    std::max({sizeof(ResizableBox), sizeof(btSphereShape), sizeof(ResizableCapsule)});

struct BodyDelete {
    void operator()(btRigidBody* b) const {
        b->~btRigidBody();
        Slab<sizeof(btRigidBody)>::shared().give(b);
    }
};
using BodyPtr = std::unique_ptr<btRigidBody, BodyDelete>;

inline BodyPtr makeBody(const btRigidBody::btRigidBodyConstructionInfo& info) {
    return BodyPtr(new (Slab<sizeof(btRigidBody)>::shared().take()) btRigidBody(info));
}

// Frees a shape the way it was made: from the small-shape slab or from the heap.
struct ShapeDelete {
    bool small = false;
    ShapeDelete() = default;
    explicit ShapeDelete(bool fromSlab) : small(fromSlab) {}
    template <class T>
    ShapeDelete(std::default_delete<T>) {}
    void operator()(btCollisionShape* s) const {
        if (!small) {
            delete s;
            return;
        }
        s->~btCollisionShape();
        Slab<kSmallShapeSize>::shared().give(s);
    }
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDelete>;

template <class T, class... Args>
ShapePtr makeSmallShape(Args&&... args) {
    static_assert(sizeof(T) <= kSmallShapeSize);
    return ShapePtr(new (Slab<kSmallShapeSize>::shared().take()) T(std::forward<Args>(args)...),
                    ShapeDelete(true));
}

}  // namespace precinct::physics_detail
