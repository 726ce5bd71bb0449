#pragma once
// Generation-checked handles. Every scene object and component takes an id from one
// process-wide pool (id_pool.h); destroying it moves the slot's generation on, so an old handle
// reads as empty and a new object in the same slot never revives it. A zero handle is null.
#include <cstdint>
#include <type_traits>

#include "platform/id_pool.h"

namespace platform {

class Component;
class GameObject;

class Handles {
public:
    using Id = PoolId;

    static Id acquire(void* target) {
        const Id id = pool_.acquire();
        pool_[id.index] = target;
        return id;
    }
    static void release(Id id) {
        if (void** target = pool_.find(id)) *target = nullptr;
        pool_.release(id);
    }
    static void* resolve(Id id) {
        void* const* target = pool_.find(id);
        return target ? *target : nullptr;
    }
    // One number per id, for maps keyed by handle.
    static uint64_t key(Id id) { return (uint64_t{id.index} << 32) | id.generation; }

private:
    static inline IdPool<void*> pool_;
};

// Slots hold objects as GameObject* and every component as Component*.
template <class T>
struct RefBase {
    using type = Component;
};
template <>
struct RefBase<GameObject> {
    using type = GameObject;
};

// A handle to a GameObject or a Component (or a subclass). Reads as empty once its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live target; T must carry a handle_id() (GameObject and Component do).
    Ref(T* target) {
        if (target) id_ = target->handle_id();
    }
    Ref(T& target) : id_(target.handle_id()) {}
    // From a handle to a derived component. Checked without needing GameObject to be complete,
    // so the object and component handles never convert into each other.
    template <class U>
        requires(!std::is_same_v<T, U> && !std::is_same_v<T, GameObject> && !std::is_same_v<U, GameObject>)
    Ref(const Ref<U>& other) : id_(other.id()) {
        static_assert(std::is_base_of_v<T, U>, "a handle converts only to a base component type");
    }

    // Only for a handle known to name a T (the loader checks types before it builds one).
    static Ref from_id(Handles::Id id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    // Slots hold the target as its base type (Component* or GameObject*), so cast through it.
    T* get() const {
        return static_cast<T*>(static_cast<typename RefBase<T>::type*>(Handles::resolve(id_)));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handles::Id id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    Handles::Id id_{};
};

}  // namespace platform
