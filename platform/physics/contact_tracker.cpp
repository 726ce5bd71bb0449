#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"

namespace platform::physics_detail {

namespace {

bool receives(const GameObject* o) { return o && o->active_in_hierarchy() && !o->is_destroying(); }

bool same(const Ref<GameObject>& x, const Ref<GameObject>& y) {
    return Handles::key(x.id()) == Handles::key(y.id());
}

}  // namespace

std::size_t PairIndex::home(uint64_t a, uint64_t b) const {
    uint64_t x = a ^ (b * 0x9E3779B97F4A7C15ull);
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return static_cast<std::size_t>(x) & (entries_.size() - 1);
}

uint32_t PairIndex::find(uint64_t a, uint64_t b) const {
    if (entries_.empty()) return kNone;
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = home(a, b);; i = (i + 1) & mask) {
        const Entry& e = entries_[i];
        if (e.slot == kNone || (e.a == a && e.b == b)) return e.slot;
    }
}

void PairIndex::insert(uint64_t a, uint64_t b, uint32_t slot) {
    if ((size_ + 1) * 2 > entries_.size()) grow();
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = home(a, b);
    while (entries_[i].slot != kNone) i = (i + 1) & mask;
    entries_[i] = {a, b, slot};
    ++size_;
}

void PairIndex::erase(uint64_t a, uint64_t b) {
    if (entries_.empty()) return;
    const std::size_t mask = entries_.size() - 1;
    std::size_t hole = home(a, b);
    while (entries_[hole].slot != kNone && !(entries_[hole].a == a && entries_[hole].b == b))
        hole = (hole + 1) & mask;
    if (entries_[hole].slot == kNone) return;
    // Close the hole: an entry further on moves back into it if it may sit there, that is if the
    // hole lies between its home and where it is.
    for (std::size_t j = (hole + 1) & mask; entries_[j].slot != kNone; j = (j + 1) & mask) {
        const std::size_t k = home(entries_[j].a, entries_[j].b);
        if (((j - k) & mask) >= ((j - hole) & mask)) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole].slot = kNone;
    --size_;
}

void PairIndex::grow() {
    std::vector<Entry> old(std::max<std::size_t>(64, entries_.size() * 2));
    old.swap(entries_);
    size_ = 0;
    for (const Entry& e : old)
        if (e.slot != kNone) insert(e.a, e.b, e.slot);
}

void PairIndex::clear() {
    for (Entry& e : entries_) e.slot = kNone;
    size_ = 0;
}

void ContactTracker::begin_step() {
    ++step_;
    last_ = PairIndex::kNone;
    points_.clear();
    moved_.clear();
    drop_forgotten();
}

uint32_t ContactTracker::new_pair(const ContactSide& lo, const ContactSide& hi) {
    uint32_t s;
    if (free_.empty()) {
        s = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
        // The lists of slots hold at most every slot: they grow with the pairs, so a step that
        // ends or starts more pairs than any before allocates nothing.
        if (free_.capacity() < pairs_.capacity())
            for (std::vector<uint32_t>* slots : {&free_, &fresh_, &order_, &next_order_})
                slots->reserve(pairs_.capacity());
    } else {
        s = free_.back();
        free_.pop_back();
        pairs_[s] = Pair{};
    }
    Pair& p = pairs_[s];
    p.a = lo.serial;
    p.b = hi.serial;
    p.fresh = true;
    p.touched = step_ - 1;
    index_.insert(p.a, p.b, s);
    fresh_.push_back(s);
    return s;
}

bool ContactTracker::touch(const ContactSide& a, const ContactSide& b, bool trigger) {
    const bool swap = b.serial < a.serial;
    const ContactSide& lo = swap ? b : a;
    const ContactSide& hi = swap ? a : b;
    last_swapped_ = swap;
    // The points of one manifold come one after the other.
    if (last_ != PairIndex::kNone) {
        Pair& p = pairs_[last_];
        if (p.a == lo.serial && p.b == hi.serial) {
            p.touch_trigger = p.touch_trigger && trigger;
            return last_wants_points_;
        }
    }
    uint32_t s = index_.find(lo.serial, hi.serial);
    if (s == PairIndex::kNone) s = new_pair(lo, hi);
    Pair& p = pairs_[s];
    if (p.touched != step_) {
        // The first run of the step says who the pair's sides are now. A trigger pair may turn
        // solid this step, and its exit goes to the bodies it had.
        if (p.trigger && !p.fresh &&
            (!same(p.body_a, lo.body_object) || !same(p.body_b, hi.body_object)))
            moved_.push_back({s, p.body_a, p.body_b});
        p.touched = step_;
        p.touch_trigger = trigger;
        p.ca = lo.collider;
        p.cb = hi.collider;
        p.body_a = lo.body_object;
        p.body_b = hi.body_object;
        p.va = lo.velocity;
        p.vb = hi.velocity;
        p.awake_a = lo.awake;
        p.awake_b = hi.awake;
    } else {
        p.touch_trigger = p.touch_trigger && trigger;
    }
    last_ = s;
    // A collision starts only in a new pair or in a trigger pair turning solid.
    last_wants_points_ = p.fresh || p.trigger;
    return last_wants_points_;
}

void ContactTracker::point(const Vec3& point, const Vec3& normal, float separation) {
    points_.push_back({last_, {point, last_swapped_ ? -normal : normal, separation}});
}

bool ContactTracker::before(uint32_t x, uint32_t y) const {
    const Pair& p = pairs_[x];
    const Pair& q = pairs_[y];
    return p.a < q.a || (p.a == q.a && p.b < q.b);
}

void ContactTracker::emit(ContactMessage kind, uint32_t pair) {
    const Pair& p = pairs_[pair];
    events_.push_back({kind, pair, p.ca, p.cb, p.body_a, p.body_b});
}

void ContactTracker::enter(uint32_t pair) {
    Pair& p = pairs_[pair];
    p.fresh = false;
    p.trigger = p.touch_trigger;
    if (p.trigger) {
        emit(ContactMessage::TriggerEnter, pair);
        emit(ContactMessage::TriggerStay, pair);
    } else {
        p.entered = step_;
        p.count = 0;
        emit(ContactMessage::CollisionEnter, pair);
    }
    next_order_.push_back(pair);
}

void ContactTracker::dispatch() {
    events_.clear();
    std::sort(fresh_.begin(), fresh_.end(), [&](uint32_t x, uint32_t y) { return before(x, y); });
    // One walk over the tracked pairs in order, the new ones joining it where they belong.
    next_order_.clear();
    std::size_t f = 0;
    for (const uint32_t s : order_) {
        while (f < fresh_.size() && before(fresh_[f], s)) enter(fresh_[f++]);
        Pair& p = pairs_[s];
        if (p.touched == step_) {
            if (p.touch_trigger == p.trigger) {
                if (p.trigger) emit(ContactMessage::TriggerStay, s);
                next_order_.push_back(s);
            } else if (p.trigger) {
                // A trigger pair turned solid: it leaves the trigger, then collides.
                emit(ContactMessage::TriggerExit, s);
                for (const Moved& m : moved_)
                    if (m.pair == s) {
                        events_.back().body_a = m.body_a;
                        events_.back().body_b = m.body_b;
                    }
                enter(s);
            } else {
                // The same colliders now touch as a trigger: a new trigger pair.
                enter(s);
            }
        } else if (p.asleep()) {
            if (p.trigger) emit(ContactMessage::TriggerStay, s);
            next_order_.push_back(s);
        } else {
            if (p.trigger) emit(ContactMessage::TriggerExit, s);
            // Its slot is reused by the next step's new pairs only, after the messages.
            index_.erase(p.a, p.b);
            free_.push_back(s);
        }
    }
    while (f < fresh_.size()) enter(fresh_[f++]);
    order_.swap(next_order_);
    fresh_.clear();
    gather_enter_points();
    // Colliders that leave while the messages go out are looked up here, and their pairs
    // dropped as the next step begins. A handler may clear the tracker: the loop then ends.
    for (std::size_t k = 0; k < events_.size(); ++k) {
        const Event e = events_[k];
        deliver(e);
    }
}

void ContactTracker::gather_enter_points() {
    enter_points_.clear();
    uint32_t total = 0;
    for (const Point& pt : points_)
        if (Pair& p = pairs_[pt.pair]; p.entered == step_) ++p.count;
    for (const Event& e : events_)
        if (e.kind == ContactMessage::CollisionEnter) {
            Pair& p = pairs_[e.pair];
            p.first = total;
            total += p.count;
            p.count = 0;
        }
    if (total == 0) return;
    enter_points_.resize(total);
    for (const Point& pt : points_)
        if (Pair& p = pairs_[pt.pair]; p.entered == step_)
            enter_points_[p.first + p.count++] = pt.contact;
}

void ContactTracker::drop_forgotten() {
    if (forgotten_.empty()) return;
    std::sort(forgotten_.begin(), forgotten_.end());
    std::erase_if(order_, [&](uint32_t s) {
        const Pair& p = pairs_[s];
        if (!std::binary_search(forgotten_.begin(), forgotten_.end(), p.a) &&
            !std::binary_search(forgotten_.begin(), forgotten_.end(), p.b))
            return false;
        index_.erase(p.a, p.b);
        free_.push_back(s);
        return true;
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
    // A handler may destroy the target, so `alive` has to be tested before the raw pointer is used
    // again.
    const Ref<GameObject> alive(target);
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        if (!alive || !receives(target)) return;
        if (Component* c = targets_[k].get()) call(*c);
    }
}

void ContactTracker::deliver(const Event& e) {
    if (!forgotten_.empty()) {
        const Pair& p = pairs_[e.pair];
        if (forgotten(p.a) || forgotten(p.b)) return;
    }
    // Read before any handler runs.
    Vec3 va{0}, vb{0};
    uint32_t first = 0, count = 0;
    if (e.kind == ContactMessage::CollisionEnter) {
        const Pair& p = pairs_[e.pair];
        va = p.va;
        vb = p.vb;
        first = p.first;
        count = p.count;
    }
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? e.ca : e.cb).get();
        Collider* other = (side == 0 ? e.cb : e.ca).get();
        if (!self || !other) return;
        GameObject* own = &self->game_object();
        GameObject* body = (side == 0 ? e.body_a : e.body_b).get();
        if (e.kind == ContactMessage::CollisionEnter) {
            side_points_.assign(enter_points_.begin() + first,
                                enter_points_.begin() + first + count);
            if (side == 1)
                for (ContactPoint& cp : side_points_) cp.normal = -cp.normal;
            const Vec3 relative = side == 0 ? vb - va : va - vb;
            for (GameObject* target : {own, body}) {
                deliver_to(target, ContactMessage::CollisionEnter, [&](Component& c) {
                    // Re-read each time: a handler may have moved the other collider off its body.
                    const Collision collision{*other, other->game_object(),
                                              other->attached_rigidbody(), relative, side_points_};
                    c.on_collision_enter(collision);
                });
                if (!(side == 0 ? e.ca : e.cb) || !(side == 0 ? e.cb : e.ca)) return;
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
                if (!(side == 0 ? e.ca : e.cb) || !(side == 0 ? e.cb : e.ca)) return;
            }
        }
    }
}

void ContactTracker::forget(uint64_t serial) { forgotten_.push_back(serial); }

void ContactTracker::clear() {
    pairs_.clear();
    free_.clear();
    index_.clear();
    order_.clear();
    next_order_.clear();
    fresh_.clear();
    moved_.clear();
    last_ = PairIndex::kNone;
    points_.clear();
    enter_points_.clear();
    events_.clear();
    forgotten_.clear();
}

}  // namespace platform::physics_detail
