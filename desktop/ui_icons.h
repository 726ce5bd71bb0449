#pragma once
// The game's own icons, drawn as flat shapes where a UI image names one as its sprite:
// "icon/coin", "icon/tick", "icon/star", "icon/lock". They fill the image's rect, keeping their
// proportions, tinted by the image's colour (white leaves them in their own colours).
#include <string_view>

#include "platform/math.h"
#include "platform/ui/rect.h"

namespace desktop {

class Batch2D;

// False (nothing drawn) when `sprite` is not an icon.
bool draw_icon(Batch2D& batch, std::string_view sprite, const platform::Rect& px,
               const platform::Color& tint);

}  // namespace desktop
