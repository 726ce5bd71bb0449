#include "platform/world.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>

#include "platform/engine_services.h"
#include "platform/input/input_journal.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"

namespace platform {

namespace {

// A new, empty folder of its own: never the leftover of a process that was killed before it
// could remove its folder and whose id this process may have been given again.
std::filesystem::path make_temp_data_dir() {
    std::string dir = (std::filesystem::temp_directory_path() / "tolvaneer-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        throw std::filesystem::filesystem_error("cannot make a data folder", dir,
                                                std::error_code(errno, std::generic_category()));
    return dir;
}

}  // namespace

// Only a folder made here sets temp_data_dir_, so the destructor never deletes one the caller
// named.
World::World(WorldConfig config) : config_(std::move(config)) {
    if (config_.data_dir.empty()) {
        config_.data_dir = make_temp_data_dir();
        temp_data_dir_ = true;
    }
    random_.seed(config_.seed);
    active_ = std::make_unique<Scene>(*this, "", -1, true);
    kept_ = std::make_unique<Scene>(*this, "KeptAlive", -1, true);
}

// The order matters: objects go first, while their callbacks can still reach routines, systems and
// preferences, and the store closes before its folder is deleted. The error_code form keeps a
// failed deletion from throwing out of the destructor.
World::~World() {
    shutdown();
    routines_.stop_all();
    systems_.clear();
    prefs_.reset();
    if (temp_data_dir_) {
        std::error_code ec;
        std::filesystem::remove_all(config_.data_dir, ec);
    }
}

Preferences& World::prefs() {
    if (!prefs_) {
        // The member is set before the notices are shown, because show_prefs_notices reads them
        // through it.
        prefs_ = std::make_unique<Preferences>(config_.data_dir, log_);
        show_prefs_notices();
    }
    return *prefs_;
}

// ---- saved progress ----

void World::commit_prefs() {
    if (!prefs_) return;
    prefs_->commit();
    show_prefs_notices();
}

void World::show_prefs_notices() {
    if (shut_down_) return;  // nobody is left to read them
    for (const std::string& text : prefs_->take_notices())
        system<Services>().toasts().show(text, kPrefsNoticeSeconds);
}

void World::shutdown() {
    if (shut_down_) return;
    // Set before any work, so a repeated call, such as the destructor's after an explicit
    // shutdown, returns at once.
    shut_down_ = true;
    lifecycle_.quit();
    for (Scene* scene : {active_.get(), kept_.get()}) {
        // Loops over a copy, since destroying a root can change the scene's own list.
        const std::vector<GameObject*> roots = scene->roots();
        for (GameObject* o : roots) lifecycle_.destroy_now(*o);
        scene->compact();
    }
    invokes_.clear();
    // Last, so that values written by quit and destroy callbacks are saved too.
    commit_prefs();
}

// ---- frame ----

void World::set_focus(bool focused) {
    // A repeated report of the same state stops here, so the journal hears of real changes only.
    if (focused == focused_) return;
    focused_ = focused;
    if (journal_) journal_->focus(focused);
    if (focused) return;
    focus_lost_pending_ = true;
    log_.debug("focus: lost; progress saved");
    commit_prefs();
}

void World::step_frame(double real_dt) {
    // Negative time counts as zero, and so does all time without focus; the frame itself still
    // runs.
    if (real_dt < 0 || !focused_) real_dt = 0;
    // Moves the loss into this frame's flag and clears the pending one, so a single loss is
    // reported for exactly one frame.
    focus_lost_frame_ = std::exchange(focus_lost_pending_, false);
    time_.unscaled_delta = real_dt;
    time_.realtime += real_dt;
    // The cap comes before the scale: after a long hitch the scaled clock moves by at most
    // kMaxDelta times the scale, while realtime takes the whole step.
    time_.delta = std::min(real_dt, Time::kMaxDelta) * time_.scale;
    time_.time += time_.delta;
    ++time_.frame_count;

    if (!pending_load_.empty()) perform_load();
    lifecycle_.run_starts();

    // A tiny tolerance keeps a 1/60 s frame from losing a step to rounding.
    while (time_.fixed_time + time_.fixed_delta <= time_.time + 1e-9) {
        // The clock moves before the hooks, so they see the time of their own step. With a
        // fixed_delta of 0.02 and a frame of 0.05, two steps run and 0.01 carries over to the next
        // frame.
        time_.fixed_time += time_.fixed_delta;
        lifecycle_.run(Hook::FixedUpdate);
        // By index and not by iterator, here and in the loops below: a call may create a system
        // through system<S>(), which can reallocate the vector.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(time_.fixed_delta);
    }

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->dispatch_input();
    lifecycle_.run(Hook::Update);
    routines_.resume_due();
    run_invokes();
    lifecycle_.run(Hook::LateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->late_frame();
    lifecycle_.run(Hook::OnGui);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->after_gui();

    routines_.resume_end_of_frame();
    run_deferred_destroys();

    // After the destroys, so whatever their callbacks write belongs to this frame's commit.
    commit_prefs();
}

void World::tag_added(GameObject& o) {
    auto& list = tags_[o.tag_];
    // The object remembers its place in the list, which lets tag_removed find it without a search.
    o.tag_slot_ = list.size();
    list.push_back(&o);
}

void World::tag_removed(GameObject& o) {
    // Swap with the last, so tearing down a scene of one tag stays linear.
    auto it = tags_.find(o.tag_);
    if (it == tags_.end()) return;
    auto& list = it->second;
    // An object that is not in the list, or whose slot belongs to another, is left alone. The swap
    // below changes the order, so finds by tag do not promise creation order.
    if (o.tag_slot_ >= list.size() || list[o.tag_slot_] != &o) return;
    list[o.tag_slot_] = list.back();
    list[o.tag_slot_]->tag_slot_ = o.tag_slot_;
    list.pop_back();
}

// ---- objects ----

GameObject& World::create_object(std::string name, Transform* parent) {
    // A child joins its parent's scene, so an object created under a kept one survives loads as
    // well.
    Scene& scene = parent && parent->owner_.scene_ ? *parent->owner_.scene_ : *active_;
    if (!parent) return scene.create_object(std::move(name));
    // Build it under its parent before it becomes active, so it wakes only once.
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    scene.add(std::move(owned));
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    lifecycle_.refresh_active(o, parent->owner_.active_in_hierarchy_);
    return o;
}

namespace {

// Translates references while fields are copied: an id inside the cloned tree becomes its
// counterpart, and an id outside it stays, so clone and original share outside objects.
class CloneMap : public RefRemap {
public:
    Handles::Id map(Handles::Id id) const override {
        auto it = ids.find(Handles::key(id));
        return it == ids.end() ? id : it->second;
    }
    std::unordered_map<uint64_t, Handles::Id> ids;
};

}  // namespace

// Works in three passes: create the objects and bare components, copy the fields, then move
// everything into the target scene and activate it.
GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    // Build the whole clone in a scene that is not live, so no lifecycle call sees it half-made.
    Scene staging(*this);
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> order;

    auto clone = [&](auto& self, const GameObject& src, Transform* under) -> GameObject& {
        auto owned = std::make_unique<GameObject>(*this, src.name_);
        GameObject& o = *owned;
        o.tag_ = src.tag_;
        o.layer_ = src.layer_;
        o.active_self_ = src.active_self_;
        o.transform_.local_position_ = src.transform_.local_position_;
        o.transform_.local_rotation_ = src.transform_.local_rotation_;
        o.transform_.local_scale_ = src.transform_.local_scale_;
        staging.add(std::move(owned));
        order.push_back(&o);
        if (under) {
            o.transform_.parent_ = under;
            under->children_.push_back(&o.transform_);
        }
        map.ids[Handles::key(src.id_)] = o.id_;
        for (const auto& c : src.components_) {
            // Components on their way out, or of a type without a factory, are not cloned. They
            // get no map entry, so a copied reference to one still points at the original.
            if (c->destroying_ || !c->type().create) continue;
            std::unique_ptr<Component> n = c->type().create();
            n->object_ = &o;
            n->world_ = this;
            n->enabled_ = c->enabled_;
            map.ids[Handles::key(c->id_)] = n->id_;
            pairs.emplace_back(c.get(), n.get());
            o.components_.push_back(std::move(n));
        }
        for (Transform* child : src.transform_.children_)
            if (!child->owner_.destroying_) self(self, child->owner_, &o.transform_);
        return o;
    };
    GameObject& root = clone(clone, original, nullptr);
    // Waits until the whole tree exists, because a field on the root may refer to a child created
    // after it; copied earlier, that id would not be in the map yet.
    for (auto [from, to] : pairs)
        for (const FieldInfo& f : from->type().fields) f.copy(*to, *from, map);

    if (!parent) {
        // Without a parent the clone stands where the original stands in the world.
        root.transform_.local_position_ = original.transform_.position();
        // The scale remains the original's local one. With a parent given, the whole local pose is
        // kept and read relative to that new parent.
        root.transform_.local_rotation_ = original.transform_.rotation();
    }
    Scene& target = parent && parent->owner_.scene_ ? *parent->owner_.scene_ : *active_;
    // Every object changes scene before refresh_active below, so the first awake already finds the
    // complete clone in place.
    for (GameObject* o : order) target.add(staging.take(*o));
    if (parent) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
        lifecycle_.refresh_active(root, parent->owner_.active_in_hierarchy_);
    } else {
        target.add_root(root);
        lifecycle_.refresh_active(root, target.live());
    }
    return root;
}

GameObject& World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation) {
    GameObject& o = instantiate(original);
    // The clone has no parent, so its local pose is its world pose.
    o.transform_.local_position_ = position;
    o.transform_.local_rotation_ = glm::normalize(rotation);
    return o;
}

void World::move_subtree(GameObject& object, Scene& to) {
    // The list grows while it is walked, which gathers all descendants, parents before children.
    // Each object is owned by its scene singly, so each must be handed over; the parent links stay
    // as they are.
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children_) subtree.push_back(&c->owner_);
    const bool was_root = !object.transform_.parent_;
    for (GameObject* o : subtree) to.add(o->scene_->take(*o));
    if (was_root) to.add_root(object);
}

void World::keep_alive(GameObject& object) {
    // Asking for a child keeps its whole hierarchy. Nothing moves if the root is already kept or
    // its scene is not live.
    GameObject& root = object.transform_.root()->owner_;
    if (root.scene_ == kept_.get() || !root.scene_ || !root.scene_->live()) return;
    move_subtree(root, *kept_);
}

bool World::is_kept_alive(const GameObject& object) const { return object.scene_ == kept_.get(); }

void World::destroy(Component& component) { lifecycle_.destroy_later(component); }

void World::run_deferred_destroys() {
    // Compaction follows the destroys, at a point in the frame where no hook is being run.
    lifecycle_.run_deferred_destroys();
    active_->compact();
    kept_->compact();
    lifecycle_.compact();
}

// ---- finding ----

bool World::findable(const GameObject& o) const {
    if (o.active_in_hierarchy_) return true;
    // Outside a scene switch-on, inactive means hidden. During one, an object counts if it and all
    // its ancestors are switched on themselves and none is being destroyed.
    if (!activating_scene_ || o.scene_ != active_.get()) return false;
    for (const Transform* t = &o.transform_; t; t = t->parent_)
        if (!t->owner_.active_self_ || t->owner_.destroying_) return false;
    return true;
}

GameObject* World::find(std::string_view name) const {
    // A slash makes the name a path from a root: "/Canvas/Panel" looks for a root "Canvas" and
    // then "Panel" beneath it, while "/Canvas" matches roots only. A plain name matches objects at
    // any depth. The active scene is searched before the kept one.
    if (name.find('/') != std::string_view::npos) {
        if (name.front() == '/') name.remove_prefix(1);
        const auto slash = name.find('/');
        const std::string_view head = name.substr(0, slash);
        for (Scene* scene : {active_.get(), kept_.get()})
            for (GameObject* root : scene->roots()) {
                if (root->name_ != head || !findable(*root)) continue;
                if (slash == std::string_view::npos) return root;
                // A miss moves on to the next root of the same name.
                Transform* t = root->transform_.find(name.substr(slash + 1));
                if (t && findable(t->owner_)) return &t->owner_;
            }
        return nullptr;
    }
    for (Scene* scene : {active_.get(), kept_.get()})
        for (const auto& o : scene->objects())
            if (o && findable(*o) && !o->destroying_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (findable(*o) && !o->destroying_) return o;
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Emptied first, so callers can reuse one vector and an unknown tag yields no results.
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (GameObject* o : it->second)
        if (findable(*o) && !o->destroying_) out.push_back(o);
}

// ---- scenes ----

void World::load_scene(std::string_view name) { pending_load_.assign(name); }

void World::load_scene(int build_index) {
    // A bad index is logged and leaves an earlier pending request untouched.
    if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
        load_failed("scenes: [" + std::to_string(build_index) + "] no scene at that build index");
        return;
    }
    pending_load_ = build_list_[static_cast<std::size_t>(build_index)];
}

void World::perform_load() {
    commit_prefs();
    // Taken out and cleared before anything is built, so a load requested by the new scene's awake
    // is kept for the next frame.
    const std::string name = std::move(pending_load_);
    pending_load_.clear();
    if (!source_) {
        load_failed("scenes: [" + name + "] no scene source to load from");
        return;
    }
    const auto it = std::find(build_list_.begin(), build_list_.end(), name);
    const int index = it == build_list_.end() ? -1 : static_cast<int>(it - build_list_.begin());
    auto staging = std::make_unique<Scene>(*this, name, index, false);
    std::string error;
    bool ok = false;
    // An exception from the source counts as a failed build. The old scene is still untouched at
    // this point, so the game goes on in it.
    try {
        ok = source_->build(*this, name, *staging, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        load_failed("scenes: [" + name + "] not loaded: " + error);
        return;
    }
    last_load_error_.clear();

    const std::vector<GameObject*> roots = active_->roots();
    for (GameObject* o : roots) lifecycle_.destroy_now(*o);
    // Systems hear of the unload once the old objects are gone and before the new scene takes
    // over.
    for (auto& s : systems_) s->scene_unloaded();

    active_ = std::move(staging);
    active_->live_ = true;
    // Every object gets its tag and components registered before any is activated, so the first
    // awake can find objects that come later.
    for (const auto& o : active_->objects()) {
        tag_added(*o);
        for (auto& c : o->components_) lifecycle_.add(*c);
    }
    // A copy again: awake may add roots to the scene during the loop.
    const std::vector<GameObject*> new_roots = active_->roots();
    activating_scene_ = true;
    for (GameObject* o : new_roots) lifecycle_.refresh_active(*o, true);
    activating_scene_ = false;
}

void World::load_failed(std::string line) {
    // Logged before the move below empties the line.
    log_.error(line);
    last_load_error_ = std::move(line);
}

// ---- delayed calls ----

void World::invoke(Component& target, std::string_view operation, double seconds) {
    // Checked when scheduling, so a wrong name is reported at once and nothing is queued.
    const OperationInfo* op = target.type().operation(operation);
    if (!op || op->arity != 0) {
        log_.error("invoke: [" + target.type().name + "] no operation \"" + std::string(operation) +
                   "\" without arguments");
        return;
    }
    // A negative delay counts as zero. The order number settles ties between calls due at the same
    // moment.
    invokes_.push_back({Ref<Component>(&target), std::string(operation), time_.time + std::max(0.0, seconds),
                        invoke_order_++});
}

void World::cancel_invoke(const Component& target, std::string_view operation) {
    // An empty operation name matches every call waiting on the target.
    std::erase_if(invokes_, [&](const Invoke& i) {
        return i.target.get() == &target && (operation.empty() || i.operation == operation);
    });
}

bool World::is_invoking(const Component& target, std::string_view operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) {
        return i.target.get() == &target && (operation.empty() || i.operation == operation);
    });
}

void World::run_invokes() {
    if (invokes_.empty()) return;
    const uint64_t limit = invoke_order_;  // calls scheduled by these calls wait for a later frame
    for (;;) {
        auto due = invokes_.end();
        // Picks the earliest due call, then the first scheduled: dues 1.0, 1.0 and 0.5 with orders
        // 3, 5 and 7 fire as 7, 3, 5. The search starts over each time because a call may schedule
        // or cancel others.
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it)
            if (it->order < limit && it->due <= time_.time &&
                (due == invokes_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == invokes_.end()) return;
        // Removed before it runs, so the callee can change the list freely and is_invoking no
        // longer counts this call.
        Invoke call = std::move(*due);
        invokes_.erase(due);
        // A call whose target has been destroyed is dropped silently.
        if (Component* c = call.target.get()) {
            if (const OperationInfo* op = c->type().operation(call.operation)) op->call(*c, {});
        }
    }
}

}  // namespace platform
