/*
 * Derives a banner's rectangle from its index and the screen size alone, keeping no state.
 */
#include "platform/services/banner_strip.h"

#include <algorithm>

namespace platform {

Rect banner_strip(std::size_t index, int screen_width, int screen_height) {
    const float w = static_cast<float>(screen_width);
    // The tighter axis sets the scale: 1920 × 1080 gives min(2, 1.6875), so the strip is 1080 ×
    // 84.375 at x 420.
    const float s = std::min(w / 960.0f, static_cast<float>(screen_height) / 640.0f);
    const float width = std::min(w, 640 * s), height = 50 * s;
    return {std::max(0.0f, (w - width) / 2), static_cast<float>(index) * height, width, height};
}

}  // namespace platform
