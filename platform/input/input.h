#pragma once
// Keys, named buttons, named axes, the pointer and swipe gestures, as the game reads them.
//
// The frontend or the headless runner feeds input between frames. Key, button and pointer events
// are queued and applied in order at frame step 4 (dispatch_input), before any update; axes are
// levels and take effect at once. "Went down this frame" and "came up this frame" hold from step 4
// until the end of the frame's GUI pass (after_gui, step 7) and are cleared there: update,
// routines, late_update and on_gui of that frame see them, nothing of the next frame does, and
// fixed_update (step 3) never does.
//
// Axes are named and read -1 to 1: the value the frontend set (a gamepad), plus what held
// on-screen controls add, plus the held keys bound to the axis, clamped. The keys:
//   "Horizontal": LeftArrow or A down, RightArrow or D up (steering, a plane's bank);
//   "Vertical":   DownArrow or S down, UpArrow or W up (a car's throttle, and brake or reverse);
//   "Throttle":   S down, W up (a plane's throttle lever);
//   "Pitch":      DownArrow down, UpArrow up (a plane's dive and climb);
//   "Idle":       X up (a plane's throttle cut to idle, with the wheel brakes).
// Axes react at once, without smoothing. An axis no one set reads 0.
//
// Pointer positions are screen pixels with the origin at the bottom left and y up. While the
// pointer is held, pointer_moved reports the frame's movement once per frame that had any, and
// the gesture service turns the drag into swipes: swipe_start once it has moved kSwipeThreshold
// pixels from where it went down, swipe on each later movement, swipe_end when it comes up. Each
// carries the direction of the drag so far ("Left", "Right", "Up" or "Down", by its larger
// component); gesture() has the details while a handler runs.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "platform/input/key.h"
#include "platform/math.h"
#include "platform/system.h"

namespace platform {

class World;

struct Gesture {
    Vec2 start_position{0};  // where the pointer went down
    Vec2 position{0};        // where it is now
    Vec2 delta{0};           // movement since the previous swipe event
    std::string_view direction;

    Vec2 swipe_vector() const { return position - start_position; }
};

class Input : public System {
public:
    static constexpr float kSwipeThreshold = 20;

    explicit Input(World& world);

    void press_key(Key key);
    void release_key(Key key);
    void press_button(std::string_view name);
    void release_button(std::string_view name);
    void pointer_down(Vec2 screen_point);
    void pointer_move(Vec2 screen_point);
    void pointer_up(Vec2 screen_point);
    // A whole drag within the next dispatch: down at `from`, through the middle, up at `to`.
    void drag(Vec2 from, Vec2 to);
    void set_axis(std::string_view name, float value);
    // An on-screen control held on an axis adds `value` to it until it lets go with -`value`.
    void add_to_axis(std::string_view name, float value);

    bool get_key(Key key) const { return known(key) && held_keys_[index(key)]; }
    bool get_key_down(Key key) const { return known(key) && down_keys_[index(key)]; }
    bool get_key_up(Key key) const { return known(key) && up_keys_[index(key)]; }
    // The device's back key.
    bool back_key_down() const { return get_key_down(Key::Escape); }
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;
    float get_axis(std::string_view name) const;
    Vec2 pointer_position() const { return pointer_; }
    bool pointer_held() const { return pointer_held_; }
    const Gesture& gesture() const { return gesture_; }

    Event<float, float> pointer_moved;  // (x, y) pixels, right and up positive
    Event<const std::string&> swipe_start;
    Event<const std::string&> swipe;
    Event<const std::string&> swipe_end;

    void dispatch_input() override;
    void after_gui() override;

private:
    enum class EventKind {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        PointerDown,
        PointerMove,
        PointerUp
    };
    struct InputEvent {
        EventKind kind;
        std::size_t index;  // key or button
        Vec2 point;
    };
    struct NamedButton {
        std::string name;
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::string name;
        float value = 0;
        float controls = 0;  // what held on-screen controls add
        Key negative[2] = {Key::Count, Key::Count};
        Key positive[2] = {Key::Count, Key::Count};
    };

    static bool known(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    const NamedButton* find_button(std::string_view name) const;
    std::size_t button_index(std::string_view name);
    void apply(const InputEvent& e);
    void move_pointer(Vec2 p);
    bool held(const Key (&keys)[2]) const;
    Axis& axis(std::string_view name);

    World& world_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> processing_;
    std::bitset<kKeyCount> held_keys_, down_keys_, up_keys_;
    std::vector<NamedButton> buttons_;
    std::vector<Axis> axes_;
    Vec2 pointer_{0};
    bool pointer_held_ = false;
    bool swiping_ = false;
    Vec2 frame_movement_{0};
    Gesture gesture_;
};

}  // namespace platform
