#pragma once
// The component lifecycle, in one place: every change of a component's stage, of its "on_enable
// ran" state and of the lists the frame passes walk happens in this unit and nowhere else.
//
// A component's state:
//  - its stage, Created → Awoken (awake ran) → Started (start ran); a stage never goes back;
//  - `enabled_`, its own switch (set_enabled);
//  - `enabled_called_`: on_enable ran and on_disable has not yet. It is true exactly while the
//    component is awoken, enabled and not destroying on an object active in the hierarchy;
//  - `destroying_`: destroy was called or the object is being torn down; it goes at the end of the
//    frame (or at once, when its object goes with a scene);
//  - `runs_`: started, enabled, not destroying, on an active object — the one flag the frame
//    passes read, so refresh_runs() is called by every transition above.
// A component is listed (found by type, told of quitting, in the per-hook lists) while its object
// is in a live scene. Staging scenes (the loader, instantiate) build objects without any of this;
// they join when the scene or the clone goes live.
//
// Activation is immediate: awake and on_enable run inside set_active, add_component and the
// scene's switch-on; start waits for the next run_starts (the start of a frame, see world.h).
// Teardown has one path, tear_down(): on_disable if on_enable ran, the component's routines and
// delayed calls end, on_destroy if it woke. Objects and single components both go through it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace platform {

class Component;
class GameObject;
class World;

enum class Stage : uint8_t { Created, Awoken, Started };

// The per-frame hooks, in the order a frame calls them (world.h). A component type lists the hooks
// it overrides in a HookMask, and the lifecycle keeps one list per hook of the components that do.
enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate, OnGui };
inline constexpr std::size_t kHookCount = 4;

constexpr std::size_t index_of(Hook h) { return static_cast<std::size_t>(h); }

// A set of the values of a small enum (up to eight values, from zero).
template <class E>
struct EnumMask {
    uint8_t bits = 0;
    constexpr bool has(E e) const { return (bits >> static_cast<unsigned>(e)) & 1u; }
    constexpr EnumMask& add(E e) {
        bits = static_cast<uint8_t>(bits | (1u << static_cast<unsigned>(e)));
        return *this;
    }
};
using HookMask = EnumMask<Hook>;

// The contact messages (component.h). A component type lists those it overrides, and the
// physics world calls only those: most components of a body hear none of them.
enum class ContactMessage : uint8_t { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
using ContactMessageMask = EnumMask<ContactMessage>;

class Lifecycle {
public:
    explicit Lifecycle(World& world);
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Live-scene membership.
    void add(Component& c);
    void remove(Component& c);
    const std::vector<Component*>& components() const { return components_; }  // with null holes
    std::size_t count() const { return components_.size() - component_holes_; }

    // Transitions.
    // The object's activity follows its parent (or, for a root, whether its scene is live).
    void refresh_active(GameObject& o, bool parent_active);
    // A component just attached to its object: listed if the scene is live, woken and enabled if
    // the object is active.
    void attached(Component& c);
    void set_enabled(Component& c, bool on);
    // Frame step 2: start for each enabled component of an active object that has not started.
    void run_starts();
    // One frame pass of `hook` over the components whose type overrides it.
    void run(Hook hook);
    void quit();

    // Destroying: deferred to the end of the frame, or at once.
    void destroy_later(GameObject& o);
    void destroy_later(Component& c);
    void run_deferred_destroys();
    void destroy_now(GameObject& o);
    // Drops the holes destroyed components left in the lists.
    void compact();

private:
    template <class Call>
    void run_each(Hook hook, Call call);
    void wake(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void tear_down(Component& c, bool object_was_active);
    void destroy_component_now(Component& c);
    static void refresh_runs(Component& c);

    World& world_;
    // Every component of the live scenes, for finding and quitting.
    std::vector<Component*> components_;
    std::size_t component_holes_ = 0;
    std::vector<Component*> hooks_[kHookCount];
    std::size_t hook_holes_[kHookCount] = {};
    std::vector<Component*> pending_start_;
    std::vector<Component*> pending_start_spare_;
    std::vector<Ref<GameObject>> destroy_queue_;
    std::vector<Ref<Component>> component_destroy_queue_;
};

}  // namespace platform
