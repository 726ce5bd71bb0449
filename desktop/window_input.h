#pragma once
// The window's events turned into the engine's input: mouse and touch press, move and release go
// to the UI (buttons, held controls, scroll views) and to Input (pointer movement and swipes); on
// a touch screen the first finger is that pointer and each further finger holds the control
// under it, so two thumbs drive;
// keys go to Input, which binds arrows and WASD to its axes; Escape is the device's back key. A
// gamepad sets the same axes: the right trigger less the left one is "Vertical" (a car's gas and
// brake) and "Throttle" (a plane's), the left stick and the d-pad steer ("Horizontal") and pitch
// ("Pitch"), the X button is "Idle", and Back or B is the back key. A full-screen ad takes the
// presses meant for the game.
#include <SDL.h>

#include "platform/math.h"

namespace platform {
class World;
}

namespace desktop {

class WindowInput {
public:
    explicit WindowInput(platform::World& world) : world_(world) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The window's size in points and its framebuffer in pixels, to turn event positions into
    // framebuffer pixels with y up.
    void set_sizes(int window_width, int window_height, int pixel_width, int pixel_height);
    // One event; false when it is not input (window, quit, ...).
    bool handle(const SDL_Event& event);

private:
    void press(platform::Vec2 p);
    void move(platform::Vec2 p);
    void release(platform::Vec2 p);
    platform::Vec2 from_window(float x, float y) const;
    platform::Vec2 from_touch(float x, float y) const;
    void gamepad_axis(int axis, float value);
    void gamepad_button(int button, bool down);
    void update_axes();

    platform::World& world_;
    int window_w_ = 1, window_h_ = 1, pixel_w_ = 1, pixel_h_ = 1;
    bool held_ = false;
    bool swallowed_ = false;  // the current press went to a full-screen ad
    SDL_FingerID finger_ = 0;
    bool finger_down_ = false;
    SDL_GameController* pad_ = nullptr;
    float stick_[2] = {0, 0};     // left stick x, y (up positive)
    float triggers_[2] = {0, 0};  // right, left
    bool idle_ = false;
    bool dpad_[4] = {false, false, false, false};  // left, right, down, up
};

}  // namespace desktop
