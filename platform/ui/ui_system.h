#pragma once
// The UI's input and layout. The frontend or the headless runner queues pointer events; at frame
// step 4 (dispatch_input) they are carried out in order against the UI as it stands then.
//
// Screen points are pixels with the origin at the bottom left and y up; each canvas turns them
// into its own units. The topmost object under the pointer that takes taps (an enabled Image or
// Text with raycastTarget, or a Button, PointerTrigger or ScrollRect) decides: the nearest
// object at or above it with a Button or PointerTrigger handles the press. Topmost is the canvas
// with the higher sort order (ties in hierarchy order), then later in that canvas's depth-first
// order, as the renderer draws. So a panel drawn over a button shields it.
//
// A press shows the button pressed and raises the PointerTriggers' onPointerDown; the release
// raises their onPointerUp and clicks the button if it comes up over the same button. A press
// that moves beyond a few pixels inside a ScrollRect drags the view instead and clicks nothing.
//
// The desktop feeds a mouse or touch to Input as well, for gestures and pointer movement.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/system.h"
#include "platform/ui/rect.h"

namespace platform {

class World;
class GameObject;
class Canvas;
class Button;
class PointerTrigger;
class ScrollRect;

// One object of a UI, as the renderer draws it and hit-testing sees it.
struct UiElement {
    GameObject* object;
    const Canvas* canvas;  // the root canvas it belongs to
    float scale;           // screen pixels per canvas unit
    Rect rect;             // canvas units
    Rect clip;             // the part that clipping views let through, canvas units
};

class UiSystem : public System {
public:
    // Movement, in screen pixels, after which a press inside a scroll view becomes a drag.
    static constexpr float kDragThreshold = 10;

    explicit UiSystem(World& world);

    void press(Vec2 screen_point);
    void move(Vec2 screen_point);
    void release(Vec2 screen_point);
    void tap(Vec2 screen_point);
    // The headless runner's tap on the object at a path ("Canvas/Panel/Start"): a press and a
    // release on it wherever it is drawn, as if nothing covered it. Returns why it cannot be
    // tapped now ("no active object at that path", "nothing there takes taps"), or "" when it is
    // queued; should it be gone by the time it is dispatched, the reason goes to the error log.
    std::string tap_object(std::string_view path);
    // The runner's held press on the object at a path, a finger of its own beside the pointer:
    // its PointerTriggers go down (an AxisButton's axis with them) until release_object on the
    // same path lets them go, even if the object was hidden in between; a Button there clicks on
    // the release. Both return why they cannot be done now, or "" when queued.
    std::string hold_object(std::string_view path);
    std::string release_object(std::string_view path);
    // A touch screen's further fingers, beside the one that works the pointer: each presses the
    // control under it as a hold does, so one thumb steers while the other holds the gas.
    void finger_down(uint64_t finger, Vec2 screen_point);
    void finger_up(uint64_t finger);

    // Every object of every enabled root canvas, canvases in drawing order, each depth first.
    // Rebuilt on each call; the list keeps its capacity.
    const std::vector<UiElement>& elements();
    // The topmost object under the point that takes taps, or null.
    GameObject* hit(Vec2 screen_point);
    bool pointer_held() const { return held_; }

    void dispatch_input() override;

    // Canvases call these while enabled.
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);

private:
    enum class EventKind {
        Press,
        Move,
        Release,
        TapObject,
        HoldObject,
        ReleaseObject,
        FingerDown,
        FingerUp
    };
    struct PointerEvent {
        EventKind kind;
        Vec2 point;
        std::string path;
    };

    std::string tap_problem(std::string_view path) const;
    void handle(const PointerEvent& e);
    void begin_press(GameObject* handler, GameObject* scroll_from, Vec2 point);
    // Returns the object of the button it clicked, if any.
    GameObject* end_press(GameObject* release_handler, bool allow_click);
    static std::string finger_key(uint64_t finger);
    void journal_press();
    void journal_release(GameObject* clicked);
    void journal_finger(const std::string& finger, GameObject* handler);
    void hold(const std::string& path);
    void hold(const std::string& key, GameObject& handler);
    void let_go(const std::string& key);
    void walk(GameObject& object, const Canvas& canvas, float scale, const Rect& parent, Rect clip,
              bool root);

    World& world_;
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> processing_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> drawing_order_;
    std::vector<UiElement> elements_;
    std::vector<PointerTrigger*> triggers_;

    bool held_ = false;
    bool dragging_ = false;
    Vec2 press_point_{0};
    Vec2 last_point_{0};
    Ref<GameObject> down_;
    Ref<Button> button_;
    Ref<ScrollRect> scroll_;
    struct Hold {
        std::string key;  // the object path of a runner's hold, or a finger
        Ref<GameObject> object;
    };
    std::vector<Hold> holds_;
    std::string journal_hold_;  // the control the pointer holds, as journalled
    std::vector<std::pair<std::string, std::string>> journal_fingers_;  // finger key, control path
};

}  // namespace platform
