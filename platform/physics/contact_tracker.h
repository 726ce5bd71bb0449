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

class ContactTracker {
public:
    // Once per step, before the touching points are added.
    void begin_step();
    // A touching point of a and b; `normal` points from b into a. Only pairs with a side awake
    // need adding: the others are carried over.
    void add(const ContactSide& a, const ContactSide& b, bool trigger, const Vec3& point,
             const Vec3& normal, float separation);
    // Compares with the previous step and delivers the messages.
    void dispatch();
    // The collider left the simulation: its pairs end without a message. They go from the
    // tracked pairs as the next dispatch begins, all in one pass.
    void forget(uint64_t serial);
    void clear();

private:
    struct Pair {
        uint64_t a = 0, b = 0;  // serials, a < b
        bool trigger = false;
        Ref<Collider> ca, cb;
        Ref<GameObject> body_a,
            body_b;  // the bodies' objects where they differ from the colliders'
        Vec3 va{0}, vb{0};
        const bool* awake_a = nullptr;
        const bool* awake_b = nullptr;
        uint32_t first = 0, count = 0;  // points
        bool asleep() const { return !*awake_a && !*awake_b; }
    };
    struct RecordKey {
        uint64_t a = 0, b = 0;
        uint32_t index = 0;  // in records_
    };
    struct Event {
        ContactMessage kind;
        Pair pair;
    };

    void drop_forgotten();
    void build_pairs();
    void diff();
    void deliver(const Event& e);
    // Calls one message on every component of `target` while it stays active.
    template <class Call>
    void deliver_to(GameObject* target, ContactMessage message, Call&& call);
    bool forgotten(uint64_t serial) const;

    std::vector<Pair> records_;  // as added: a run of points per record
    std::vector<ContactPoint> points_;
    std::vector<RecordKey> order_;  // records_ by pair
    std::vector<Pair> pairs_;       // this step's, one per collider pair, sorted
    std::vector<ContactPoint> pair_points_;
    std::vector<Pair> tracked_;  // the previous step's pairs, as messages left them
    std::vector<Pair> next_;     // this step's, asleep ones included
    std::vector<Event> events_;
    std::vector<ContactPoint> side_points_;
    std::vector<Ref<Component>> targets_;
    std::vector<uint64_t> forgotten_;  // since the last dispatch began
};

}  // namespace platform::physics_detail
