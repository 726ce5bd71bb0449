/*
 * Takes components through awake, on_enable, start, on_disable and on_destroy, and calls the frame
 * hooks on those fit to run. Changes to activity or the enabled flag lead to enable and disable;
 * enable only queues the start, which run_starts carries out. Each component stores its slots in
 * the lists, so remove can blank them directly, and compact closes the gaps and must stay outside
 * a running pass. Destruction happens at once through destroy_now and destroy_component_now, or is
 * queued for run_deferred_destroys.
 */
#include "platform/lifecycle.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

Lifecycle::Lifecycle(World& world) : world_(world) { components_.reserve(1024); }

void Lifecycle::refresh_runs(Component& c) {
    // A cached answer, so run_each tests one flag. Code that changes one of these four conditions
    // has to call this again, or the hooks go on following the old state.
    c.runs_ = c.stage_ == Stage::Started && c.enabled_ && !c.destroying_ &&
              c.object_->active_in_hierarchy_;
}

// ---- membership ----

void Lifecycle::add(Component& c) {
    c.list_slot_ = static_cast<uint32_t>(components_.size());
    components_.push_back(&c);
    const HookMask hooks = c.type().frame_hooks;
    for (std::size_t h = 0; h < kHookCount; ++h)
        if (hooks.has(static_cast<Hook>(h))) {
            c.hook_slot_[h] = static_cast<uint32_t>(hooks_[h].size());
            hooks_[h].push_back(&c);
        }
}

void Lifecycle::remove(Component& c) {
    // The pointer comparison proves the slot is really this component's; one that was never added
    // must not blank another's entry.
    if (c.list_slot_ < components_.size() && components_[c.list_slot_] == &c) {
        // Blanked, not erased, so that a pass going through the list by index neither skips nor
        // repeats a component.
        components_[c.list_slot_] = nullptr;
        ++component_holes_;
    }
    for (std::size_t h = 0; h < kHookCount; ++h) {
        auto& list = hooks_[h];
        if (c.hook_slot_[h] < list.size() && list[c.hook_slot_[h]] == &c) {
            list[c.hook_slot_[h]] = nullptr;
            ++hook_holes_[h];
        }
    }
    if (c.start_queued_) {
        std::erase(pending_start_, &c);
        c.start_queued_ = false;
    }
}

void Lifecycle::compact() {
    if (component_holes_ > 0) {
        std::erase(components_, nullptr);
        // Erasing shifted the later entries down, so the stored slots must be renumbered before
        // the next remove relies on them.
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->list_slot_ = static_cast<uint32_t>(i);
        component_holes_ = 0;
    }
    for (std::size_t h = 0; h < kHookCount; ++h) {
        if (hook_holes_[h] == 0) continue;
        auto& list = hooks_[h];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->hook_slot_[h] = static_cast<uint32_t>(i);
        hook_holes_[h] = 0;
    }
}

// ---- transitions ----

void Lifecycle::wake(Component& c) {
    // Set before the call, so a component whose awake is still running already counts as awoken
    // and gets on_destroy if torn down.
    c.stage_ = Stage::Awoken;
    c.awake();
}

void Lifecycle::enable(Component& c) {
    refresh_runs(c);
    // enabled_called_ keeps on_enable and on_disable strictly alternating, however many paths lead
    // here.
    if (c.enabled_called_) return;
    c.enabled_called_ = true;
    // start_queued_ keeps a component that is switched off and on before its start from being
    // queued twice.
    if (c.stage_ != Stage::Started && !c.start_queued_) {
        c.start_queued_ = true;
        pending_start_.push_back(&c);
    }
    c.on_enable();
}

void Lifecycle::disable(Component& c) {
    refresh_runs(c);
    if (!c.enabled_called_) return;
    c.enabled_called_ = false;
    c.on_disable();
}

void Lifecycle::refresh_active(GameObject& o, bool parent_active) {
    // An object is active only if its parent is, its own flag is set, its scene is live and it is
    // not being destroyed.
    const bool now =
        parent_active && o.active_self_ && o.scene_ && o.scene_->live() && !o.destroying_;
    if (now != o.active_in_hierarchy_) {
        // Stored before the callbacks run, so they see the new state, and the checks below can
        // tell when a callback has reversed it.
        o.active_in_hierarchy_ = now;
        // Index loops: a callback may add components or children.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            if (now) {
                if (c.stage_ == Stage::Created) {
                    wake(c);
                    if (!o.active_in_hierarchy_) return;  // awake turned the object off again
                }
                if (c.enabled_) enable(c);
                if (!o.active_in_hierarchy_) return;
            } else {
                disable(c);
                world_.routines().stop_owned_by(c);
            }
        }
    }
    const std::vector<Transform*> children = o.transform_.children_;
    // A callback may have moved a child from the copied list to another parent, which then decides
    // its state.
    for (Transform* child : children)
        if (child->parent_ == &o.transform_) refresh_active(child->owner_, o.active_in_hierarchy_);
}

void Lifecycle::attached(Component& c) {
    GameObject& o = *c.object_;
    if (o.scene_ && o.scene_->live()) add(c);
    // On an inactive object the component stays Created; refresh_active wakes it when the object
    // first becomes active.
    if (!o.active_in_hierarchy_) return;
    wake(c);
    // awake may have disabled or destroyed the component or switched its object off, so the
    // conditions are read afterwards.
    if (c.enabled_ && !c.destroying_ && o.active_in_hierarchy_) enable(c);
}

void Lifecycle::set_enabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    refresh_runs(c);
    // On an inactive object only the flag changes; refresh_active reads it when the object becomes
    // active.
    if (!c.object_->active_in_hierarchy_ || c.destroying_) return;
    if (on)
        enable(c);
    else
        disable(c);
}

namespace {

// An object whose destroy was called, or whose ancestor's was, goes at the end of this frame.
bool going_to_be_destroyed(const GameObject& o) {
    // Queuing an object for destruction marks that object alone, not its children, hence the walk
    // up through the parents.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->game_object().is_destroying()) return true;
    return false;
}

}  // namespace

void Lifecycle::run_starts() {
    // Starts may enable further components; those start in the same pass.
    while (!pending_start_.empty()) {
        pending_start_spare_.clear();
        // Starts queued by a start() go into the emptied list, and the outer loop takes them as
        // the next batch.
        std::swap(pending_start_, pending_start_spare_);
        for (Component* c : pending_start_spare_) {
            c->start_queued_ = false;
            // A component disabled since it was queued is dropped here. With start_queued_ already
            // clear, its next enable queues it again.
            if (c->stage_ == Stage::Started || c->destroying_ || !c->enabled_ ||
                !c->object_->active_in_hierarchy_)
                continue;
            if (going_to_be_destroyed(*c->object_)) continue;
            // Set before start() so that switching the component off and on inside it does not
            // queue a second start.
            c->stage_ = Stage::Started;
            refresh_runs(*c);
            c->start();
        }
    }
    pending_start_spare_.clear();
}

template <class Call>
void Lifecycle::run_each(Hook hook, Call call) {
    // Components added during the pass wait for the next frame.
    const std::vector<Component*>& list = hooks_[index_of(hook)];
    // The count is fixed up front and entries are reached by index, because a hook may add
    // components and make the vector reallocate.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->runs_) call(*c);
    }
}

void Lifecycle::run(Hook hook) {
    switch (hook) {
        case Hook::FixedUpdate:
            return run_each(hook, [](Component& c) { c.fixed_update(); });
        case Hook::Update:
            return run_each(hook, [](Component& c) { c.update(); });
        case Hook::LateUpdate:
            return run_each(hook, [](Component& c) { c.late_update(); });
        case Hook::OnGui:
            return run_each(hook, [](Component& c) { c.on_gui(); });
    }
}

void Lifecycle::quit() {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && !c->destroying_) c->on_application_quit();
}

// ---- teardown ----

void Lifecycle::tear_down(Component& c, bool object_was_active) {
    // on_disable comes first, while the component is not yet torn down; then its routines and
    // pending invokes are stopped, so none fire after on_destroy.
    if (object_was_active) disable(c);
    world_.routines().stop_owned_by(c);
    world_.cancel_invoke(c, {});
    c.destroying_ = true;
    refresh_runs(c);
    // A component that never woke gets no on_destroy, so awake and on_destroy stay paired.
    if (c.stage_ != Stage::Created) c.on_destroy();
}

void Lifecycle::destroy_later(GameObject& o) {
    if (o.destroying_) return;
    // Only marks the object. Its components keep runs_ as it was, so their hooks can still be
    // called until the deferred pass.
    o.destroying_ = true;
    destroy_queue_.emplace_back(&o);
}

void Lifecycle::destroy_later(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    // Unlike a queued object, a queued component stops receiving frame hooks immediately.
    refresh_runs(c);
    component_destroy_queue_.emplace_back(&c);
}

void Lifecycle::destroy_now(GameObject& o) {
    // Callbacks below may destroy this same object; self then reads as null, and the function
    // returns without touching it again.
    Ref<GameObject> self(&o);
    const std::vector<Transform*> children = o.transform_.children_;
    // Children go first, from a copy, since each erases itself from its parent's list.
    for (Transform* child : children) destroy_now(child->owner_);
    if (!self) return;
    o.destroying_ = true;
    // Saved before the flag is cleared, because tear_down needs it to decide whether on_disable is
    // due.
    const bool was_active = o.active_in_hierarchy_;
    o.active_in_hierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) tear_down(*o.components_[i], was_active);
    if (!self) return;
    if (Transform* p = o.transform_.parent_) std::erase(p->children_, &o.transform_);
    o.transform_.parent_ = nullptr;
    // Children attached during the teardown are cut loose, or they would point at a deleted
    // parent.
    for (Transform* child : o.transform_.children_) child->parent_ = nullptr;
    o.transform_.children_.clear();
    if (o.scene_) o.scene_->take(o);  // the returned owner deletes the object here
}

void Lifecycle::destroy_component_now(Component& c) {
    GameObject& o = *c.object_;
    tear_down(c, o.active_in_hierarchy_);
    // Must precede the erase below, so the lists no longer hold the pointer when the object gives
    // up the component.
    if (o.scene_ && o.scene_->live()) remove(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void Lifecycle::run_deferred_destroys() {
    // on_destroy may destroy further objects; those go in this same pass.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        // Moved out before the loop, so requests made by on_destroy collect in the emptied queue
        // for the next round instead of changing the vector being walked.
        auto components = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (auto& c : components)
            if (c) destroy_component_now(*c);
        auto objects = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& o : objects)
            if (o) destroy_now(*o);
    }
}

}  // namespace platform
