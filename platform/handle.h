#pragma once
// Generation-checked handles. Every scene object and component takes a slot in one process-wide
// table; destroying it bumps the slot's generation, so an old handle reads as empty and a new
// object in the same slot never revives it. Slot 0 is never used, so a zero handle is null.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class GameObject;

struct HandleSlot {
    void* target = nullptr;
    uint32_t generation = 1;
};

class Handles {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };

    static Id acquire(void* target);
    static void release(Id id);
    static void* resolve(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const HandleSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

private:
    static inline std::vector<HandleSlot> slots_{HandleSlot{}};
    static inline std::vector<uint32_t> free_;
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
