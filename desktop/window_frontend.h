#pragma once
// The game in a window: SDL2 with an OpenGL 3.3 core context. Each drawn frame pumps the window's
// events into the engine's input, runs one frame of the game on the wall clock, then draws the 3D
// view, the UI, the GUI pass, the ads and toasts, and plays the frame's sound. F11 toggles full
// screen, F1 the developer overlay. The device's screenshots are taken from the last drawn frame.
//
// For automated tests, TOLVANEER_CLICKS="frame:x:y,..." pushes a left click into SDL's event
// queue at each listed frame (counted from 1), at window coordinates from the top left: the button
// goes down before that frame and up two frames later, as a quick tap does.
#include <filesystem>
#include <functional>
#include <string>

namespace platform {
class World;
}

namespace desktop {

struct WindowOptions {
    int width = 960;
    int height = 640;
    bool fullscreen = false;
    std::filesystem::path screenshot;  // the last frame, saved at exit when set
};

// One frame of the game of `real_dt` seconds; false once the run has ended.
using FrameStep = std::function<bool(double real_dt)>;

// Runs the window until `frame` returns false or the player closes it (then `closed` is called
// first). Returns an empty string when the window ran, else why it could not open; in that case
// no frame was run.
std::string run_window(platform::World& world, const WindowOptions& options, const FrameStep& frame,
                       const std::function<void()>& closed);

}  // namespace desktop
