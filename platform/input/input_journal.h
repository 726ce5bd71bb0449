#pragma once
// A listener to everything the player does, as the game receives it: taps and held presses on UI
// objects (by path), keys, axes, swipes, the interstitial closed, the window's focus. The runner's
// recorder writes it down as an input script, so a play in the window can be replayed headless.
// Every call comes on the game thread, from the frontend's event handling or a frame's dispatch.
#include <string_view>

#include "platform/input/key.h"

namespace platform {

class InputJournal {
public:
    virtual ~InputJournal() = default;
    // A press and release that clicked the button at `path`.
    virtual void tapped(std::string_view path) = 0;
    // A press on the on-screen control at `path` went down (true) or let go (false).
    virtual void held(std::string_view path, bool down) = 0;
    virtual void key(Key key, bool down) = 0;
    virtual void axis(std::string_view name, float value) = 0;
    virtual void swiped(std::string_view direction) = 0;
    virtual void interstitial_closed() = 0;
    virtual void focus(bool focused) = 0;
};

}  // namespace platform
