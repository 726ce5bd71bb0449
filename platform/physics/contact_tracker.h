#pragma once
// Turns the touching collider pairs of each fixed step into contact messages:
// - on_collision_enter on the first step two solid colliders touch;
// - on_trigger_enter on the first step a trigger overlaps another collider, then
//   on_trigger_stay on that and every further step of overlap (so the stays count the steps spent
//   inside, the step of entry included), then on_trigger_exit on the first step without it.
// As in Bullet itself, a step finds its touches at the poses it starts from, before it moves
// anything: a body that the previous step brought into a zone is reported in this step.
// Messages go to every component of both colliders' objects, and of the objects of the bodies
// they belong to where those differ, disabled components included; inactive and dying objects
// get nothing. A collider that leaves the simulation (disabled, deactivated, destroyed) is
// forgotten without an exit. Handlers may do anything, including destroying and deactivating
// objects: every target is checked again right before it is called.
// Pairs and messages go in the order of the colliders' handles (their slots in the engine's id
// pool), so runs repeat exactly.
// A pair whose two sides both slept through a step is not added again: Bullet left it as it was,
// so it is carried over as it stands (a body asleep in a zone still stays there every step).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/lifecycle.h"
#include "platform/math.h"
#include "platform/physics/collision.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace platform::physics_detail {

// One collider as a party to a touch.
struct ContactSide {
    Ref<Collider> collider;
    uint64_t serial = 0;  // the collider's handle as a key (Handles::key), unique while it lives;
                          // 0 for no collider
    Ref<GameObject> body_object;  // of the body it belongs to, where that is not its own object
    Vec3 velocity{0};             // the body's velocity before the step
    // Whether its collision object took part in the step; stays valid while the collider is
    // simulated (forget() drops its pairs before it goes).
    const bool* awake = nullptr;
};

// The tracked pairs by their two serials, pointing at their slots: open addressing with linear
// probing, kept at most half full, so a lookup reads one or two entries.
class PairIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t find(uint64_t a, uint64_t b) const;
    void insert(uint64_t a, uint64_t b, uint32_t slot);  // the key is not there yet
    void erase(uint64_t a, uint64_t b);
    void clear();

private:
    struct Entry {
        uint64_t a = 0, b = 0;
        uint32_t slot = kNone;  // kNone for an empty entry
    };
    std::size_t home(uint64_t a, uint64_t b) const;
    void grow();

    std::vector<Entry> entries_;  // a power of two of them, or none
    std::size_t size_ = 0;
};

// Each step touches the pairs it finds in place: a pair touching as it did the step before costs
// a lookup, only new and ended pairs change the order, and only a pair that may start a collision
// keeps its points.
class ContactTracker {
public:
    // Once per step, before the touches are added.
    void begin_step();
    // a and b touch this step, in one run of points (a pair may come in several, one per part of
    // a compound body). Only pairs with a side awake need adding: the others are carried over.
    // Returns whether the pair's points are wanted (only a pair that may start a collision this
    // step needs them); if so, hand them to point() right after.
    bool touch(const ContactSide& a, const ContactSide& b, bool trigger);
    // A touching point of the pair touch() was last given; `normal` points from its b into its a.
    void point(const Vec3& point, const Vec3& normal, float separation);
    // Compares with the previous step and delivers the messages.
    void dispatch();
    // The collider left the simulation: its pairs end without a message. They go from the
    // tracked pairs as the next step begins, all in one pass.
    void forget(uint64_t serial);
    void clear();

private:
    struct Pair {
        uint64_t a = 0, b = 0;  // serials, a < b
        Ref<Collider> ca, cb;
        Ref<GameObject> body_a,
            body_b;  // the bodies' objects where they differ from the colliders'
        const bool* awake_a = nullptr;
        const bool* awake_b = nullptr;
        Vec3 va{0}, vb{0};
        uint32_t touched = 0;           // the last step it was touched in
        uint32_t entered = 0;           // the last step a collision started in it
        uint32_t first = 0, count = 0;  // its points in enter_points_, in the step it entered
        bool trigger = false;           // as the messages of the last step it took part in left it
        bool touch_trigger = false;     // this step's: one solid run makes the pair solid
        bool fresh = false;             // first touched this step
        bool asleep() const { return !*awake_a && !*awake_b; }
    };
    struct Event {
        ContactMessage kind;
        uint32_t pair;
        Ref<Collider> ca, cb;
        Ref<GameObject> body_a, body_b;
    };
    struct Point {
        uint32_t pair;
        ContactPoint contact;
    };
    // A trigger pair's bodies as they were before this step's touch changed them, for its exit.
    struct Moved {
        uint32_t pair;
        Ref<GameObject> body_a, body_b;
    };

    bool before(uint32_t x, uint32_t y) const;  // in the order of the pairs' serials
    uint32_t new_pair(const ContactSide& lo, const ContactSide& hi);
    void drop_forgotten();
    void emit(ContactMessage kind, uint32_t pair);
    void enter(uint32_t pair);
    void gather_enter_points();
    void deliver(const Event& e);
    // Calls one message on every component of `target` while it stays active.
    template <class Call>
    void deliver_to(GameObject* target, ContactMessage message, Call&& call);
    bool forgotten(uint64_t serial) const;

    std::vector<Pair> pairs_;  // by slot; a free slot is reused by the next new pair
    std::vector<uint32_t> free_;
    PairIndex index_;
    std::vector<uint32_t> order_;  // the tracked pairs' slots, by serials
    std::vector<uint32_t> next_order_;
    std::vector<uint32_t> fresh_;  // pairs first touched this step
    std::vector<Moved> moved_;
    uint32_t step_ = 0;
    uint32_t last_ = PairIndex::kNone;  // the pair touch() was last given, and how
    bool last_swapped_ = false;
    bool last_wants_points_ = false;
    std::vector<Point> points_;               // of the pairs that may start a collision, as touched
    std::vector<ContactPoint> enter_points_;  // the entering pairs', pair by pair
    std::vector<Event> events_;
    std::vector<ContactPoint> side_points_;
    std::vector<Ref<Component>> targets_;
    std::vector<uint64_t> forgotten_;  // since the last step began
};

}  // namespace platform::physics_detail
