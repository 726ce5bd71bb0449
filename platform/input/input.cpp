/*
 * Feeds player input into the state that the getters read and into the pointer and swipe events.
 * Key, button and pointer calls only append to queue_; dispatch_input swaps it out and runs each
 * entry through apply, which sends pointer movement on to move_pointer. Axes skip the queue, and
 * get_axis sums their parts at the moment of reading. Keys and axis levels reach the journal as
 * they are fed, swipes only when dispatch ends one.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_journal.h"
#include "platform/world.h"

namespace platform {

namespace {

// gesture_.direction is a view into one of these, so they have to outlive the gesture.
const std::string kLeft = "Left", kRight = "Right", kUp = "Up", kDown = "Down";

const std::string& direction_of(Vec2 v) {
    // A tie counts as horizontal: (5, 5) is Right and (-5, 5) is Left.
    if (std::abs(v.x) >= std::abs(v.y)) return v.x < 0 ? kLeft : kRight;
    return v.y > 0 ? kUp : kDown;
}

}  // namespace

Input::Input(World& world) : world_(world) {
    queue_.reserve(32);
    processing_.reserve(32);
    axes_.push_back({"Horizontal", 0, 0, {Key::LeftArrow, Key::A}, {Key::RightArrow, Key::D}});
    axes_.push_back({"Vertical", 0, 0, {Key::DownArrow, Key::S}, {Key::UpArrow, Key::W}});
    axes_.push_back({"Throttle", 0, 0, {Key::S, Key::Count}, {Key::W, Key::Count}});
    axes_.push_back({"Pitch", 0, 0, {Key::DownArrow, Key::Count}, {Key::UpArrow, Key::Count}});
    axes_.push_back({"Idle", 0, 0, {Key::Count, Key::Count}, {Key::X, Key::Count}});
}

void Input::press_key(Key key) {
    // Key::Count and anything beyond it would index past the end of the key bitsets.
    if (!known(key)) return;
    queue_.push_back({EventKind::KeyDown, index(key), {}});
    if (InputJournal* j = world_.input_journal()) j->key(key, true);
}
void Input::release_key(Key key) {
    if (!known(key)) return;
    queue_.push_back({EventKind::KeyUp, index(key), {}});
    if (InputJournal* j = world_.input_journal()) j->key(key, false);
}
void Input::press_button(std::string_view name) {
    // The name becomes an index here, adding the button on first use. Buttons are not erased, so
    // the index still fits when the event is applied.
    queue_.push_back({EventKind::ButtonDown, button_index(name), {}});
}
void Input::release_button(std::string_view name) {
    queue_.push_back({EventKind::ButtonUp, button_index(name), {}});
}
void Input::pointer_down(Vec2 p) { queue_.push_back({EventKind::PointerDown, 0, p}); }
void Input::pointer_move(Vec2 p) { queue_.push_back({EventKind::PointerMove, 0, p}); }
void Input::pointer_up(Vec2 p) { queue_.push_back({EventKind::PointerUp, 0, p}); }

void Input::drag(Vec2 from, Vec2 to) {
    pointer_down(from);
    // Dragging from (0, 0) to (100, 0) gives swipe_start at 50, then swipe and swipe_end at 100. A
    // drag of 30 has moved only 15 at the middle, so swipe_start and swipe_end both come with the
    // release.
    pointer_move((from + to) / 2.0f);
    pointer_up(to);
}

Input::Axis& Input::axis(std::string_view name) {
    for (Axis& a : axes_)
        if (a.name == name) return a;
    // May reallocate axes_, so a reference returned earlier must not be kept across a call with a
    // new name.
    axes_.push_back({std::string(name)});
    return axes_.back();
}

void Input::set_axis(std::string_view name, float value) {
    // Not-a-number rests at 0.
    float& held = axis(name).value;
    // Both comparisons with -1 are false for not-a-number, which is how it ends at 0; 2 becomes 1
    // and -3 becomes -1.
    const float clamped = value > -1 ? (value < 1 ? value : 1) : (value <= -1 ? -1 : 0);
    if (clamped == held) return;
    held = clamped;
    if (InputJournal* j = world_.input_journal()) j->axis(name, clamped);
}

void Input::add_to_axis(std::string_view name, float value) {
    // The sum is left unclamped so releases balance: two controls adding 1 each make 2, and
    // letting one go leaves 1. An infinity would never cancel out, since infinity minus infinity
    // is not a number.
    if (std::isfinite(value)) axis(name).controls += value;
}

const Input::NamedButton* Input::find_button(std::string_view name) const {
    for (const NamedButton& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

std::size_t Input::button_index(std::string_view name) {
    if (const NamedButton* b = find_button(name))
        return static_cast<std::size_t>(b - buttons_.data());
    buttons_.push_back({std::string(name)});
    return buttons_.size() - 1;
}

bool Input::get_button(std::string_view name) const {
    const NamedButton* b = find_button(name);
    return b && b->held;
}

bool Input::get_button_down(std::string_view name) const {
    const NamedButton* b = find_button(name);
    return b && b->down;
}

bool Input::get_button_up(std::string_view name) const {
    const NamedButton* b = find_button(name);
    return b && b->up;
}

bool Input::held(const Key (&keys)[2]) const {
    return std::any_of(std::begin(keys), std::end(keys), [&](Key k) { return get_key(k); });
}

float Input::get_axis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) {
            // Opposite keys held together cancel to 0. Unused slots hold Key::Count, which get_key
            // reports as not held.
            const float keys = (held(a.positive) ? 1.0f : 0.0f) - (held(a.negative) ? 1.0f : 0.0f);
            // Only the total is clamped: a value of 0.5, controls of 1 and a negative key give
            // 0.5.
            return std::clamp(a.value + a.controls + keys, -1.0f, 1.0f);
        }
    return 0;
}

void Input::dispatch_input() {
    // Handlers may feed further input; it waits for the next frame.
    std::swap(queue_, processing_);
    frame_movement_ = Vec2(0);
    // Handlers called from here append to queue_, not to the vector being walked, so the loop's
    // iterators stay valid.
    for (const InputEvent& e : processing_) apply(e);
    processing_.clear();
    // Reports the net movement: 5 right and 5 left within one dispatch sum to zero and send
    // nothing.
    if (frame_movement_ != Vec2(0)) pointer_moved.invoke(frame_movement_.x, frame_movement_.y);
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
            if (held_keys_[e.index]) return;  // the keyboard's auto-repeat
            held_keys_[e.index] = true;
            down_keys_[e.index] = true;
            return;
        case EventKind::KeyUp:
            if (!held_keys_[e.index]) return;
            held_keys_[e.index] = false;
            // A press and release in the same dispatch leave both the down and up flags set with
            // the key not held, so a quick tap is still noticed.
            up_keys_[e.index] = true;
            return;
        case EventKind::ButtonDown:
            if (buttons_[e.index].held) return;
            buttons_[e.index].held = buttons_[e.index].down = true;
            return;
        case EventKind::ButtonUp:
            if (!buttons_[e.index].held) return;
            buttons_[e.index].held = false;
            buttons_[e.index].up = true;
            return;
        case EventKind::PointerDown:
            // Releasing at the last known position adds no movement; it just ends a swipe in
            // progress before the new gesture replaces it.
            if (pointer_held_) apply({EventKind::PointerUp, 0, pointer_});  // one pointer at a time
            pointer_ = e.point;
            pointer_held_ = true;
            swiping_ = false;
            gesture_ = {e.point, e.point, Vec2(0), {}};
            return;
        case EventKind::PointerMove:
            move_pointer(e.point);
            return;
        case EventKind::PointerUp:
            if (!pointer_held_) return;
            // Must come before pointer_held_ is cleared, or the last stretch would be ignored. It
            // can itself cross the threshold and start the swipe that ends below.
            move_pointer(e.point);
            pointer_held_ = false;
            if (swiping_) {
                swiping_ = false;
                gesture_.delta = Vec2(0);
                const std::string& d = direction_of(gesture_.swipe_vector());
                gesture_.direction = d;
                if (InputJournal* j = world_.input_journal()) j->swiped(d);
                swipe_end.invoke(d);
            }
            return;
    }
}

void Input::move_pointer(Vec2 p) {
    const Vec2 delta = p - pointer_;
    // Updated even when the pointer is not held, so hovering keeps pointer_position current and
    // the next delta is measured from the right place.
    pointer_ = p;
    if (!pointer_held_ || delta == Vec2(0)) return;
    frame_movement_ += delta;
    gesture_.position = p;
    if (swiping_) {
        gesture_.delta = delta;
        const std::string& d = direction_of(gesture_.swipe_vector());
        gesture_.direction = d;
        swipe.invoke(d);
    } else if (glm::length(gesture_.swipe_vector()) >= kSwipeThreshold) {
        swiping_ = true;
        // No swipe event came before this one, so its delta is the whole distance since the press.
        gesture_.delta = gesture_.swipe_vector();
        const std::string& d = direction_of(gesture_.swipe_vector());
        gesture_.direction = d;
        swipe_start.invoke(d);
    }
}

void Input::after_gui() {
    down_keys_.reset();
    up_keys_.reset();
    for (NamedButton& b : buttons_) b.down = b.up = false;
}

}  // namespace platform
