#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"

namespace platform::physics_detail {

namespace {

bool key_less(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

bool receives(const GameObject* o) { return o && o->active_in_hierarchy() && !o->is_destroying(); }

}  // namespace

void ContactTracker::begin_step() {
    records_.clear();
    points_.clear();
}

void ContactTracker::add(const ContactSide& a, const ContactSide& b, bool trigger,
                         const Vec3& point, const Vec3& normal, float separation) {
    const bool swap = b.serial < a.serial;
    const ContactSide& lo = swap ? b : a;
    const ContactSide& hi = swap ? a : b;
    points_.push_back({point, swap ? -normal : normal, separation});
    if (!records_.empty()) {
        Pair& last = records_.back();
        if (last.a == lo.serial && last.b == hi.serial && last.trigger == trigger &&
            last.first + last.count + 1 == points_.size()) {
            ++last.count;
            return;
        }
    }
    Pair& p = records_.emplace_back();
    p.a = lo.serial;
    p.b = hi.serial;
    p.trigger = trigger;
    p.ca = lo.collider;
    p.cb = hi.collider;
    p.body_a = lo.body_object;
    p.body_b = hi.body_object;
    p.va = lo.velocity;
    p.vb = hi.velocity;
    p.awake_a = lo.awake;
    p.awake_b = hi.awake;
    p.first = static_cast<uint32_t>(points_.size() - 1);
    p.count = 1;
}

void ContactTracker::build_pairs() {
    // A pair may come in several runs (one per part of a compound body): join them. The records
    // are large, so their keys are sorted, runs of a pair in the order they were added.
    order_.clear();
    for (uint32_t i = 0; i < records_.size(); ++i)
        order_.push_back({records_[i].a, records_[i].b, i});
    std::sort(order_.begin(), order_.end(), [](const RecordKey& x, const RecordKey& y) {
        return key_less(x.a, x.b, y.a, y.b) || (x.a == y.a && x.b == y.b && x.index < y.index);
    });
    pairs_.clear();
    pair_points_.clear();
    for (const RecordKey& key : order_) {
        const Pair& r = records_[key.index];
        const bool same = !pairs_.empty() && pairs_.back().a == r.a && pairs_.back().b == r.b;
        if (!same) {
            Pair& p = pairs_.emplace_back(r);
            p.first = static_cast<uint32_t>(pair_points_.size());
            p.count = 0;
        }
        Pair& p = pairs_.back();
        // A solid touch of the same two colliders counts as a collision even if a trigger
        // run came first: only a trigger collider makes a trigger pair.
        p.trigger = p.trigger && r.trigger;
        pair_points_.insert(pair_points_.end(), points_.begin() + r.first,
                            points_.begin() + r.first + r.count);
        p.count += r.count;
    }
}

void ContactTracker::diff() {
    events_.clear();
    next_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < tracked_.size()) {
        const Pair* now = i < pairs_.size() ? &pairs_[i] : nullptr;
        const Pair* was = j < tracked_.size() ? &tracked_[j] : nullptr;
        if (now && was && now->a == was->a && now->b == was->b && now->trigger == was->trigger) {
            if (now->trigger) events_.push_back({ContactMessage::TriggerStay, *now});
            next_.push_back(*now);
            ++i;
            ++j;
        } else if (now && (!was || key_less(now->a, now->b, was->a, was->b) ||
                           (now->a == was->a && now->b == was->b && !was->trigger))) {
            // New, or the same colliders touching in another way (a trigger flag switched).
            if (was && now->a == was->a && now->b == was->b) ++j;
            if (now->trigger) {
                events_.push_back({ContactMessage::TriggerEnter, *now});
                events_.push_back({ContactMessage::TriggerStay, *now});
            } else {
                events_.push_back({ContactMessage::CollisionEnter, *now});
            }
            next_.push_back(*now);
            ++i;
        } else if (was->asleep()) {
            if (was->trigger) events_.push_back({ContactMessage::TriggerStay, *was});
            next_.push_back(*was);
            ++j;
        } else {
            if (was->trigger) events_.push_back({ContactMessage::TriggerExit, *was});
            ++j;
        }
    }
}

void ContactTracker::dispatch() {
    drop_forgotten();
    build_pairs();
    diff();
    tracked_.swap(next_);
    pairs_.clear();
    // Colliders that leave while the messages go out are looked up here, and their pairs
    // dropped as the next dispatch begins.
    for (const Event& e : events_) deliver(e);
}

void ContactTracker::drop_forgotten() {
    if (forgotten_.empty()) return;
    std::sort(forgotten_.begin(), forgotten_.end());
    std::erase_if(tracked_, [&](const Pair& p) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), p.a) ||
               std::binary_search(forgotten_.begin(), forgotten_.end(), p.b);
    });
    forgotten_.clear();
}

bool ContactTracker::forgotten(uint64_t serial) const {
    return std::find(forgotten_.begin(), forgotten_.end(), serial) != forgotten_.end();
}

template <class Call>
void ContactTracker::deliver_to(GameObject* target, ContactMessage message, Call&& call) {
    if (!receives(target)) return;
    // A handler may add or remove components: call the ones present now, each if still there.
    // Most components of a body hear no contact message, and most targets have no listener.
    targets_.clear();
    for (const auto& c : target->components())
        if (c->type().contact_messages.has(message)) targets_.emplace_back(c.get());
    if (targets_.empty()) return;
    const Ref<GameObject> alive(target);
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        if (!alive || !receives(target)) return;
        if (Component* c = targets_[k].get()) call(*c);
    }
}

void ContactTracker::deliver(const Event& e) {
    const Pair& p = e.pair;
    if (forgotten(p.a) || forgotten(p.b)) return;
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? p.ca : p.cb).get();
        Collider* other = (side == 0 ? p.cb : p.ca).get();
        if (!self || !other) return;
        GameObject* own = &self->game_object();
        GameObject* body = (side == 0 ? p.body_a : p.body_b).get();
        if (e.kind == ContactMessage::CollisionEnter) {
            side_points_.assign(pair_points_.begin() + p.first,
                                pair_points_.begin() + p.first + p.count);
            if (side == 1)
                for (ContactPoint& cp : side_points_) cp.normal = -cp.normal;
            const Vec3 relative = side == 0 ? p.vb - p.va : p.va - p.vb;
            for (GameObject* target : {own, body}) {
                deliver_to(target, ContactMessage::CollisionEnter, [&](Component& c) {
                    // Re-read each time: a handler may have moved the other collider off its body.
                    const Collision collision{*other, other->game_object(),
                                              other->attached_rigidbody(), relative, side_points_};
                    c.on_collision_enter(collision);
                });
                if (!(side == 0 ? p.ca : p.cb) || !(side == 0 ? p.cb : p.ca)) return;
            }
        } else {
            for (GameObject* target : {own, body}) {
                deliver_to(target, e.kind, [&](Component& c) {
                    if (e.kind == ContactMessage::TriggerEnter)
                        c.on_trigger_enter(*other);
                    else if (e.kind == ContactMessage::TriggerStay)
                        c.on_trigger_stay(*other);
                    else
                        c.on_trigger_exit(*other);
                });
                if (!(side == 0 ? p.ca : p.cb) || !(side == 0 ? p.cb : p.ca)) return;
            }
        }
    }
}

void ContactTracker::forget(uint64_t serial) { forgotten_.push_back(serial); }

void ContactTracker::clear() {
    records_.clear();
    order_.clear();
    points_.clear();
    pairs_.clear();
    pair_points_.clear();
    tracked_.clear();
    next_.clear();
    events_.clear();
    forgotten_.clear();
}

}  // namespace platform::physics_detail
