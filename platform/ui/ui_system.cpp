/*
 * Queues pointer, finger and by-path input, then turns it into clicks, trigger events and
 * scrolling when dispatch_input runs. A point is resolved by hit, which goes through the canvases'
 * objects in drawing order and takes the last one under it; press_handler then climbs to an object
 * that acts on presses. The pointer's press lives in held_, down_, button_ and scroll_ from
 * begin_press to end_press, while fingers and held paths live in holds_. Taps and holds are also
 * written to the world's input journal, if there is one, by object path.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>

#include "platform/game_object.h"
#include "platform/input/input_journal.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/world.h"

namespace platform {

namespace {

// "Canvas/Panel/Button": the names from the root down, as World::find reads a path.
std::string object_path(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->game_object().name() + "/" + path;
    return path;
}

// Passes over disabled components, so a later enabled one of the same type is still found; the
// dynamic_cast also matches derived types.
template <class T>
T* enabled_component(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->is_active_and_enabled()) return t;
    return nullptr;
}

// Decides whether an object can be the one a point hits. An image or text that catches taps counts
// even when nothing above it handles them, so it covers what is drawn beneath.
bool takes_taps(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->raycastTarget) return true;
        if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const PointerTrigger*>(c.get()) ||
            dynamic_cast<const ScrollRect*>(c.get()))
            return true;
    }
    return false;
}

GameObject* parent_of(const GameObject& o) {
    const Transform* p = o.transform().parent();
    return p ? &p->game_object() : nullptr;
}

// Scroll views are left out: they act on drags and are looked up separately by scroll_view_above.
bool handles_presses(const GameObject& o) {
    return enabled_component<Button>(o) || enabled_component<PointerTrigger>(o);
}

// The nearest object at or above `o` that handles presses.
GameObject* press_handler(GameObject* o) {
    for (; o; o = parent_of(*o))
        if (handles_presses(*o)) return o;
    return nullptr;
}

ScrollRect* scroll_view_above(GameObject* o) {
    for (; o; o = parent_of(*o))
        if (auto* s = enabled_component<ScrollRect>(*o)) return s;
    return nullptr;
}

// The search starts at the object itself and does not ask whether the canvas is enabled.
const Canvas* canvas_above(const GameObject& o) {
    for (const GameObject* p = &o; p; p = parent_of(*p))
        if (auto* c = p->get_component<Canvas>()) return c;
    return nullptr;
}

// Where an object stands in depth-first order: scene (active before kept alive), then sibling
// indices from the root down.
struct HierarchyKey {
    static constexpr std::size_t kDepth = 32;  // deeper levels are not told apart
    int scene = 0;
    std::size_t depth = 0;
    std::array<int, kDepth> index{};

    explicit HierarchyKey(const GameObject& o) {
        scene = o.world().is_kept_alive(o) ? 1 : 0;
        // The climb meets the object's own index first and the root's last, so the indices are
        // turned round afterwards for comparing from the root down.
        std::array<int, kDepth> reversed{};
        std::size_t n = 0;
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (n < kDepth) reversed[n++] = t->sibling_index();
        depth = n;
        for (std::size_t i = 0; i < n; ++i) index[i] = reversed[n - 1 - i];
    }
    // Just the filled indices are compared, so a parent comes before its children: within one
    // scene [0, 2] sorts before [0, 2, 1], and that before [1].
    friend bool operator<(const HierarchyKey& a, const HierarchyKey& b) {
        if (a.scene != b.scene) return a.scene < b.scene;
        return std::lexicographical_compare(a.index.begin(), a.index.begin() + a.depth,
                                            b.index.begin(), b.index.begin() + b.depth);
    }
};

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    queue_.reserve(16);
    processing_.reserve(16);
    elements_.reserve(256);
}

// Input calls just queue; nothing acts before dispatch_input. Points are in screen units, which
// hit divides by each canvas's scale.
void UiSystem::press(Vec2 p) { queue_.push_back({EventKind::Press, p, {}}); }
void UiSystem::move(Vec2 p) { queue_.push_back({EventKind::Move, p, {}}); }
void UiSystem::release(Vec2 p) { queue_.push_back({EventKind::Release, p, {}}); }
void UiSystem::tap(Vec2 p) {
    press(p);
    release(p);
}
// Checked here so that the caller gets the reason at once, and again when the event is handled, as
// the object may be gone by then. An empty result means the tap was queued.
std::string UiSystem::tap_object(std::string_view path) {
    std::string why = tap_problem(path);
    if (why.empty()) queue_.push_back({EventKind::TapObject, {0, 0}, std::string(path)});
    return why;
}

void UiSystem::finger_down(uint64_t finger, Vec2 p) {
    queue_.push_back({EventKind::FingerDown, p, finger_key(finger)});
}
void UiSystem::finger_up(uint64_t finger) {
    queue_.push_back({EventKind::FingerUp, {0, 0}, finger_key(finger)});
}

// Fingers share the list of holds with object paths, so finger 3 is held under the key "finger 3",
// carried in the event's path.
std::string UiSystem::finger_key(uint64_t finger) { return "finger " + std::to_string(finger); }

std::string UiSystem::hold_object(std::string_view path) {
    std::string why = tap_problem(path);
    if (why.empty()) queue_.push_back({EventKind::HoldObject, {0, 0}, std::string(path)});
    return why;
}

std::string UiSystem::release_object(std::string_view path) {
    // A hold still waiting in the queue counts too, so a hold and its release can be queued before
    // the same dispatch.
    const bool queued_hold = std::any_of(queue_.begin(), queue_.end(), [&](const PointerEvent& e) {
        return e.kind == EventKind::HoldObject && e.path == path;
    });
    const bool held =
        std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.key == path; });
    if (!queued_hold && !held) return "it is not held";
    queue_.push_back({EventKind::ReleaseObject, {0, 0}, std::string(path)});
    return {};
}

void UiSystem::hold(const std::string& path) {
    // The check also guarantees that the lookup below finds an object to dereference.
    if (const std::string why = tap_problem(path); !why.empty()) {
        world_.log().error("ui: [" + path + "] " + why);
        return;
    }
    hold(path, *world_.find(path));
}

void UiSystem::hold(const std::string& key, GameObject& o) {
    // A key that is already held is ignored, so its triggers are not raised twice.
    for (const Hold& h : holds_)
        if (h.key == key) return;
    holds_.push_back({key, Ref<GameObject>(&o)});
    // triggers_ is a scratch list shared by the press, hold and journal methods, so it is refilled
    // before each use.
    triggers_.clear();
    o.get_components(triggers_);
    for (PointerTrigger* t : triggers_)
        if (t->is_active_and_enabled()) t->held_ = true;
    for (PointerTrigger* t : triggers_)
        if (t->held_) t->onPointerDown.invoke();
}

void UiSystem::let_go(const std::string& key) {
    const auto it =
        std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.key == key; });
    if (it == holds_.end()) return;
    // Copied out first, because erasing the entry ends the life of what the iterator points to.
    const Ref<GameObject> object = it->object;
    holds_.erase(it);
    GameObject* o = object.get();
    if (!o) return;
    triggers_.clear();
    o->get_components(triggers_);
    for (PointerTrigger* t : triggers_) {
        // Tests the held flag and not whether the trigger is enabled, so a control hidden since
        // the press still gets its release.
        if (!t->held_) continue;
        t->held_ = false;
        t->onPointerUp.invoke();
    }
    // Ending a hold also clicks the object's button. Where the finger came up plays no part, as a
    // lift event carries no point.
    if (Button* b = enabled_component<Button>(*o); b && b->can_click()) b->click();
}

// An empty result means the object can be tapped. The object at the path must itself handle
// presses; unlike for a pointer hit, its ancestors are not tried.
std::string UiSystem::tap_problem(std::string_view path) const {
    const GameObject* o = world_.find(path);
    if (!o) return "no active object at that path";
    if (!handles_presses(*o)) return "nothing there takes taps";
    return {};
}

void UiSystem::add_canvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
        canvases_.push_back(ref);
}

void UiSystem::remove_canvas(Canvas& canvas) { std::erase(canvases_, Ref<Canvas>(&canvas)); }

// Rebuilds the list from back to front on each call, and hit calls it too, so a returned reference
// shows the new contents after the next call and pointers to its elements do not last.
const std::vector<UiElement>& UiSystem::elements() {
    elements_.clear();
    drawing_order_.clear();
    // Drops canvases that no longer exist, which is what lets the loop below use each handle
    // without a null test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        const Transform* parent = c->transform().parent();
        // A canvas inside another one is drawn as part of it.
        if (c->is_active_and_enabled() && !(parent && canvas_above(parent->game_object())))
            drawing_order_.push_back(c);
    }
    std::stable_sort(drawing_order_.begin(), drawing_order_.end(),
                     [](const Canvas* a, const Canvas* b) {
                         // The lower sort order is drawn first; canvases with equal orders follow
                         // their place in the hierarchy.
                         if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
                         return HierarchyKey(a->game_object()) < HierarchyKey(b->game_object());
                     });
    for (const Canvas* c : drawing_order_) {
        const Rect r = c->rect();
        walk(c->game_object(), *c, c->scale_factor(), r, r, true);
    }
    return elements_;
}

// Adds an object before its children, so later elements lie on top. A nested canvas supplies its
// own rect, but its elements keep the outer canvas and scale they were reached through.
void UiSystem::walk(GameObject& o, const Canvas& canvas, float scale, const Rect& parent, Rect clip,
                    bool root) {
    if (!o.active_in_hierarchy() || o.is_destroying()) return;
    Rect rect = parent;
    if (const Canvas* own = root ? &canvas : o.get_component<Canvas>())
        rect = own->rect();
    else if (const UiRect* r = o.get_component<UiRect>())
        rect = r->compute(parent);
    elements_.push_back({&o, &canvas, scale, rect, clip});
    // Narrowed after the view itself was added, so the view keeps the outer clip and its children
    // get the overlap. Nested views narrow it further.
    if (const ScrollRect* s = enabled_component<ScrollRect>(o); s && s->clipping)
        clip = intersect(clip, rect);
    for (Transform* child : o.transform().children())
        walk(child->game_object(), canvas, scale, rect, clip, false);
}

// The last match wins because elements come back to front. At scale 2 the point (600, 300) is
// tested as (300, 150) in canvas units; it must lie in both the rect and the clip, so scrolled-out
// content is not hit.
GameObject* UiSystem::hit(Vec2 p) {
    GameObject* top = nullptr;
    for (const UiElement& e : elements()) {
        const Vec2 q = p / e.scale;
        if (e.rect.contains(q) && e.clip.contains(q) && takes_taps(*e.object)) top = e.object;
    }
    return top;
}

void UiSystem::dispatch_input() {
    // Handlers may queue further input; it waits for the next frame.
    std::swap(queue_, processing_);
    for (const PointerEvent& e : processing_) handle(e);
    // Left empty so that the next swap gives new input an empty queue.
    processing_.clear();
}

void UiSystem::handle(const PointerEvent& e) {
    switch (e.kind) {
        case EventKind::Press: {
            if (held_)
                journal_release(end_press(nullptr, false));  // a second press without a release ends the first
            // Looked up after the earlier press has ended, as its release handlers may have
            // changed what lies under the point.
            GameObject* top = hit(e.point);
            begin_press(press_handler(top), top, e.point);
            journal_press();
            break;
        }
        case EventKind::Move: {
            if (!held_) return;
            const Vec2 delta = e.point - last_point_;
            last_point_ = e.point;
            // The threshold is measured from where the press began, the scrolling from the last
            // move. Without a scroll view no drag starts, so moving does not cancel the tap.
            if (!dragging_ && scroll_ && glm::length(e.point - press_point_) > kDragThreshold) {
                dragging_ = true;
                if (Button* b = button_.get()) b->pressed_ = false;  // a drag is not a tap
            }
            if (ScrollRect* s = dragging_ ? scroll_.get() : nullptr) {
                const Canvas* c = canvas_above(s->game_object());
                // Screen distance becomes canvas units: 30 at scale 2 scrolls by 15.
                s->drag_by(delta.x / (c ? c->scale_factor() : 1));
            }
            break;
        }
        case EventKind::Release:
            if (held_) journal_release(end_press(press_handler(hit(e.point)), true));
            break;
        case EventKind::TapObject: {
            if (const std::string why = tap_problem(e.path); !why.empty()) {
                world_.log().error("ui: [" + e.path + "] " + why);
                return;
            }
            GameObject* o = world_.find(e.path);
            if (held_) journal_release(end_press(nullptr, false));
            if (InputJournal* j = world_.input_journal()) j->tapped(e.path);
            // Uses the same path as a pointer press, but with no scroll view, as there is no point
            // to drag from. The result of end_press is not journalled, since the tap was recorded
            // just above.
            begin_press(o, nullptr, Vec2(0));
            end_press(o, true);
            break;
        }
        case EventKind::HoldObject:
            if (InputJournal* j = world_.input_journal()) j->held(e.path, true);
            hold(e.path);
            break;
        case EventKind::ReleaseObject:
            if (InputJournal* j = world_.input_journal()) j->held(e.path, false);
            let_go(e.path);
            break;
        case EventKind::FingerUp:
            // For a finger that landed on nothing, both calls find no entry and do nothing.
            journal_finger(e.path, nullptr);
            let_go(e.path);
            break;
        case EventKind::FingerDown:
            if (GameObject* handler = press_handler(hit(e.point))) {
                hold(e.path, *handler);
                journal_finger(e.path, handler);
            }
            break;
    }
}

// Starts the pointer's press on `handler`, which may be null. The scroll view is sought from the
// hit object instead, so a press on plain content can still drag its view.
void UiSystem::begin_press(GameObject* handler, GameObject* scroll_from, Vec2 point) {
    held_ = true;
    dragging_ = false;
    press_point_ = last_point_ = point;
    down_ = handler;
    button_.reset();
    scroll_ = scroll_view_above(scroll_from);
    if (!handler) return;
    // A button that cannot click now is not remembered, so the release will not click it; triggers
    // on the same object still fire.
    if (Button* b = enabled_component<Button>(*handler); b && b->can_click()) {
        b->pressed_ = true;
        button_ = b;
    }
    triggers_.clear();
    handler->get_components(triggers_);
    for (PointerTrigger* t : triggers_)
        if (t->is_active_and_enabled()) t->held_ = true;
    // Raised after the bookkeeping: a handler may hide the control it was raised from.
    for (PointerTrigger* t : triggers_)
        if (t->held_) t->onPointerDown.invoke();
}

// A pointer press on a held control is journalled as a hold from the press to the release; one
// that clicks a button as a tap on the release, as that is when the button acts.
void UiSystem::journal_press() {
    journal_hold_.clear();
    InputJournal* j = world_.input_journal();
    GameObject* down = down_.get();
    if (!j || !down) return;
    triggers_.clear();
    down->get_components(triggers_);
    // Reads the held flags that begin_press sets, so it has to run after it. A press without a
    // held trigger is left for the release to record.
    if (std::none_of(triggers_.begin(), triggers_.end(), [](const PointerTrigger* t) { return t->held_; })) return;
    // Kept until the release, so both entries name the same path even if the object is renamed or
    // moved meanwhile.
    journal_hold_ = object_path(*down);
    j->held(journal_hold_, true);
}

void UiSystem::journal_release(GameObject* clicked) {
    InputJournal* j = world_.input_journal();
    // A control with both a trigger and a button is recorded as a hold alone, since let_go clicks
    // the button when a hold ends.
    if (j && !journal_hold_.empty())
        j->held(journal_hold_, false);
    else if (j && clicked)
        j->tapped(object_path(*clicked));
    journal_hold_.clear();
}

// A further finger on a control is a hold of that control's path; `handler` null is its lift.
void UiSystem::journal_finger(const std::string& finger, GameObject* handler) {
    InputJournal* j = world_.input_journal();
    const auto it = std::find_if(journal_fingers_.begin(), journal_fingers_.end(),
                                 [&](const auto& f) { return f.first == finger; });
    if (it != journal_fingers_.end()) {
        if (j) j->held(it->second, false);
        journal_fingers_.erase(it);
    }
    if (!handler) return;
    // Stored because the lift event brings just the finger's key, not the control it was on.
    journal_fingers_.emplace_back(finger, object_path(*handler));
    if (j) j->held(journal_fingers_.back().second, true);
}

// Ends the pointer's press and returns the clicked object, or null when nothing was clicked. The
// click is decided first, while the press state still stands; then come the release events, and
// the click last.
GameObject* UiSystem::end_press(GameObject* release_handler, bool allow_click) {
    held_ = false;
    dragging_ = false;
    const Ref<Button> pressed = button_;
    // A click needs the button to be still pressed, which a drag undoes, and the release to land
    // on an object whose first enabled button is that same one.
    const bool click = allow_click && pressed && pressed->pressed_ && release_handler &&
                       enabled_component<Button>(*release_handler) == pressed.get();
    if (pressed) pressed->pressed_ = false;
    button_.reset();
    scroll_.reset();
    if (GameObject* down = down_.get()) {
        triggers_.clear();
        down->get_components(triggers_);
        for (PointerTrigger* t : triggers_) {
            if (!t->held_) continue;
            t->held_ = false;
            t->onPointerUp.invoke();
        }
    }
    down_.reset();
    // The button is tested again because a release handler may have destroyed it.
    if (!click || !pressed) return nullptr;
    GameObject* clicked = &pressed->game_object();
    pressed->click();
    return clicked;
}

}  // namespace platform
