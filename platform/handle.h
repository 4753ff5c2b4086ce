#pragma once
// Generation-checked references to scene objects and components.
//
// A handle reads as empty once its target has been freed (at the end of the frame in which it was
// destroyed), so game code may keep handles across frames and test them instead of holding pointers
// that the scene can invalidate. Within the frame of a destroy call the target is still reachable.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace precinct {

class Component;
class SceneObject;

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live target
    friend bool operator==(HandleId, HandleId) = default;
};

// The process-wide table behind every handle. Single-threaded, like the rest of the game loop.
class HandleTable {
public:
    static HandleTable& instance();

    HandleId acquire(void* target);
    void release(HandleId id);
    void* resolve(HandleId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = UINT32_MAX;
    std::size_t live_ = 0;
};

HandleId handleIdOf(const Component* target);
HandleId handleIdOf(const SceneObject* target);

template <class T>
class Handle {

public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? handleIdOf(target) : HandleId{}) {}
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : id_(other.id()) {}

    // The target, or nullptr once it has been freed.
    T* get() const {
        // Checked here rather than on the class, so a handle to a forward-declared component can be a
        // field: components that read each other would otherwise need each other's headers.
        static_assert(std::is_base_of_v<Component, T> || std::is_same_v<SceneObject, T>,
                      "handles name scene objects or components");
        void* p = HandleTable::instance().resolve(id_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<SceneObject, T>) {
            return static_cast<SceneObject*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    HandleId id_;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace precinct
