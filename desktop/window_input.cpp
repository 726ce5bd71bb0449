/*
 * Turns SDL events into calls on UiSystem and Input. Left mouse clicks and the first finger share
 * one path, press() then move() then release(), guarded by held_ and swallowed_; further fingers
 * go straight to UiSystem by their id. Gamepad events only store state in stick_, triggers_, dpad_
 * and idle_, after which update_axes() recomputes the axes from all of it. Positions come out
 * right only after set_sizes() has been given the current sizes, since the defaults are 1 by 1.
 */
#include "desktop/window_input.h"

#include <cmath>
#include <optional>

#include "desktop/service_overlay.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace desktop {

using platform::Key;
using platform::Vec2;

namespace {

// Compared with axis values scaled to about -1..1, so it is 15% of full travel.
constexpr float kStickDeadZone = 0.15f;

// Letters, digits and F1 to F12 are mapped by offset, which needs each of these runs to be
// consecutive and in the same order in both SDL and Key: SDLK_c is 2 past SDLK_a, so it becomes
// Key::A + 2. A key with no mapping gives nullopt, and handle() then drops the event.
std::optional<Key> key_of(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        default: return std::nullopt;
    }
}

}  // namespace

// The pad opened in handle() is owned here and closed once, which is why the class cannot be
// copied.
WindowInput::~WindowInput() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// Sizes of zero or less become 1, so from_window() never divides by zero. Call it again whenever
// the window or its framebuffer changes size, or presses land in the wrong place.
void WindowInput::set_sizes(int window_width, int window_height, int pixel_width, int pixel_height) {
    window_w_ = window_width > 0 ? window_width : 1;
    window_h_ = window_height > 0 ? window_height : 1;
    pixel_w_ = pixel_width > 0 ? pixel_width : 1;
    pixel_h_ = pixel_height > 0 ? pixel_height : 1;
}

// Scales points to pixels and flips y, as SDL counts y down from the top. With a 960x640 window
// and a 1920x1280 framebuffer, (100, 40) becomes (200, 1280 - 80) = (200, 1200).
Vec2 WindowInput::from_window(float x, float y) const {
    const float sx = static_cast<float>(pixel_w_) / static_cast<float>(window_w_);
    const float sy = static_cast<float>(pixel_h_) / static_cast<float>(window_h_);
    return {x * sx, static_cast<float>(pixel_h_) - y * sy};
}

// SDL gives finger positions as fractions of the window, so the window size is not needed. On a
// 1920x1280 framebuffer (0.5, 0.25) becomes (960, 960).
Vec2 WindowInput::from_touch(float x, float y) const {
    return {x * static_cast<float>(pixel_w_), (1 - y) * static_cast<float>(pixel_h_)};
}

// The overlay is asked once, at the start of a press, and its answer holds until the release. A
// swallowed press still sets held_, so its moves and its release are kept from the game too.
void WindowInput::press(Vec2 p) {
    // A press that arrives while another is held ends the old one first, so each pointer_down is
    // paired with a pointer_up. This has to come before swallowed_ is overwritten, because
    // release() must judge the old press by its own answer.
    if (held_) release(p);
    held_ = true;
    swallowed_ = overlay_takes_press(world_, p, pixel_w_, pixel_h_);
    if (swallowed_) return;
    world_.system<platform::UiSystem>().press(p);
    world_.system<platform::Input>().pointer_down(p);
}

// Motion with no button or finger down is dropped here, so hovering never reaches the game.
void WindowInput::move(Vec2 p) {
    if (!held_ || swallowed_) return;
    world_.system<platform::UiSystem>().move(p);
    world_.system<platform::Input>().pointer_move(p);
}

// A release without a press is ignored. held_ is cleared before the swallowed_ test, otherwise a
// press taken by the overlay would never end.
void WindowInput::release(Vec2 p) {
    if (!held_) return;
    held_ = false;
    if (swallowed_) return;
    world_.system<platform::UiSystem>().release(p);
    world_.system<platform::Input>().pointer_up(p);
}

// Stores the raw value; the dead zone is applied later, in update_axes(). Axes not listed return
// early and leave the engine's axes untouched.
void WindowInput::gamepad_axis(int axis, float value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_[0] = value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick_[1] = -value; break;  // the stick reads down as positive
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: triggers_[0] = value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: triggers_[1] = value; break;
        default: return;
    }
    update_axes();
}

// Sets all five axes on each call, so a change in one control cannot lose what another one holds.
void WindowInput::update_axes() {
    // Values inside the dead zone become 0 and the rest pass unscaled: 0.14 gives 0, 0.2 stays
    // 0.2.
    const auto dead = [](float v) { return std::abs(v) < kStickDeadZone ? 0.0f : v; };
    // With the right trigger at 0.8 and the left at 0.3 the result is 0.5; a left trigger at 0.1
    // falls in the dead zone and leaves 0.8.
    const float pedals = dead(triggers_[0]) - dead(triggers_[1]);
    // Opposite d-pad directions held together cancel out.
    const float steer = dead(stick_[0]) + (dpad_[1] ? 1.0f : 0.0f) - (dpad_[0] ? 1.0f : 0.0f);
    const float dpad_vertical = (dpad_[3] ? 1.0f : 0.0f) - (dpad_[2] ? 1.0f : 0.0f);
    platform::Input& input = world_.system<platform::Input>();
    input.set_axis("Horizontal", steer);
    input.set_axis("Vertical", pedals + dpad_vertical);
    input.set_axis("Throttle", pedals);
    input.set_axis("Pitch", dead(stick_[1]) + dpad_vertical);
    input.set_axis("Idle", idle_ ? 1.0f : 0.0f);
}

// The d-pad and X change stored state and need update_axes(); Back and B are sent as key presses,
// so they return before it.
void WindowInput::gamepad_button(int button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad_[0] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad_[1] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad_[2] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad_[3] = down; break;
        case SDL_CONTROLLER_BUTTON_X: idle_ = down; break;
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_B: {
            platform::Input& input = world_.system<platform::Input>();
            down ? input.press_key(Key::Escape) : input.release_key(Key::Escape);
            return;
        }
        default: return;
    }
    update_axes();
}

// Input events return true even when they are ignored, so the caller does not treat them as window
// events.
bool WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; the mouse copies SDL makes of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            press(from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            move(from_window(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            release(from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_FINGERDOWN:
            if (finger_down_) {  // the first finger is the pointer; the others hold controls
                const Vec2 p = from_touch(e.tfinger.x, e.tfinger.y);
                // A further finger is tested against the overlay on its own, as it does not pass
                // through press().
                if (!overlay_takes_press(world_, p, pixel_w_, pixel_h_))
                    world_.system<platform::UiSystem>().finger_down(static_cast<uint64_t>(e.tfinger.fingerId), p);
                return true;
            }
            finger_down_ = true;
            // Remembering the id lets later motion and lift events be matched to the finger that
            // acts as the pointer.
            finger_ = e.tfinger.fingerId;
            press(from_touch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            // Only the pointer finger moves anything; motion of the others is dropped.
            if (finger_down_ && e.tfinger.fingerId == finger_) move(from_touch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (finger_down_ && e.tfinger.fingerId != finger_) {
                world_.system<platform::UiSystem>().finger_up(static_cast<uint64_t>(e.tfinger.fingerId));
                return true;
            }
            if (!finger_down_) return true;
            finger_down_ = false;
            release(from_touch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down events while a key is held; only the first one counts as a
            // press.
            if (e.key.repeat) return true;
            const std::optional<Key> key = key_of(e.key.keysym.sym);
            if (!key) return true;
            platform::Input& input = world_.system<platform::Input>();
            e.type == SDL_KEYDOWN ? input.press_key(*key) : input.release_key(*key);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One pad is used at a time, so another one plugged in while it is open is ignored. In
            // this event cdevice.which is a device index, as SDL_GameControllerOpen() expects.
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal cdevice.which is an instance id rather than an index, so it is compared
            // with the open pad's own id. Removing some other device changes nothing.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // An unplugged pad can no longer report its controls as let go. Without this reset
                // and the update_axes() below, a trigger held at that moment would stay applied.
                stick_[0] = stick_[1] = triggers_[0] = triggers_[1] = 0;
                idle_ = false;
                for (bool& d : dpad_) d = false;
                update_axes();
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL axes run from -32768 to 32767, so full positive travel gives exactly 1 and full
            // negative travel a hair below -1.
            gamepad_axis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            gamepad_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default: return false;
    }
}

}  // namespace desktop
