#pragma once
// What the device services put on screen above the game: the house-ad service's banner strips,
// its full-screen interstitial with a close button and its rewarded countdown, and the front
// toast. A full-screen ad takes every tap, as a real one would; only its close button does
// anything, and only the player closes it.
#include "platform/math.h"
#include "platform/ui/rect.h"

namespace platform {
class World;
}

namespace desktop {

class Batch2D;

// The interstitial's close button in framebuffer pixels (origin bottom left).
platform::Rect interstitial_close_button(int width, int height);

void draw_service_overlay(platform::World& world, Batch2D& batch, int width, int height);

// A press at `point` (framebuffer pixels, origin bottom left). True when a full-screen ad took it,
// closing the interstitial if the press is on its close button; false lets the game have it.
bool overlay_takes_press(platform::World& world, platform::Vec2 point, int width, int height);

}  // namespace desktop
