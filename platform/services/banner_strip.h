#pragma once
// Where the house banners sit on screen: centred at the bottom, 640 × 50 at the UI's reference
// size of 960 × 640 and scaled with it as a canvas is, each further banner stacked above the one
// before. Screen pixels, origin at the bottom left, y up. The frontend draws them there; layouts
// keep their buttons out of it.
#include <cstddef>

#include "platform/ui/rect.h"

namespace platform {

Rect banner_strip(std::size_t index, int screen_width, int screen_height);

}  // namespace platform
