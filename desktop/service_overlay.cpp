/*
 * Draws the ads and toasts of the platform services over the finished frame, and decides whether a
 * press belongs to them or to the game. Drawing goes from back to front: banners, then one
 * full-screen ad, then the toast. Drawing and press handling share the close button's rectangle
 * and both check the interstitial before the rewarded video, so what is seen and what reacts stay
 * in step.
 */
#include "desktop/service_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "desktop/batch_2d.h"
#include "platform/engine_services.h"
#include "platform/services/banner_strip.h"
#include "platform/world.h"

namespace desktop {

using platform::Color;
using platform::Rect;

namespace {

constexpr float kToastFadeSeconds = 0.3f;

// Layout sizes are for a 960 × 640 screen, and the tighter side sets the scale: 1920 × 1080 gives
// min(2, 1.6875) = 1.6875.
float ui_scale(int width, int height) { return std::min(width / 960.0f, height / 640.0f); }

}  // namespace

// Top right corner, with y growing upwards: at 960 × 640 the 56-pixel square starts at (888, 568),
// 16 pixels from both edges.
Rect interstitial_close_button(int width, int height) {
    const float s = ui_scale(width, height), size = 56 * s, margin = 16 * s;
    return {width - margin - size, height - margin - size, size, size};
}

void draw_service_overlay(platform::World& world, Batch2D& batch, int width, int height) {
    platform::Services* services = world.find_system<platform::Services>();
    if (!services) return;
    const float s = ui_scale(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    float bottom = 0;  // toasts sit above the banners

    if (const platform::LocalAdService* ads = services->local_ads()) {
        std::size_t index = 0;
        for (const auto& [view, placement] : ads->visible_banners()) {
            const Rect strip = platform::banner_strip(index++, width, height);
            batch.rect(strip, {0.08f, 0.1f, 0.2f, 0.95f});
            batch.rect({strip.x, strip.y_max() - 2 * s, strip.width, 2 * s}, {1, 0.8f, 0.2f, 1});
            batch.text(fmt::format("Ad  ·  Tolvaneer house banner  ·  placement {}", placement), strip, 18 * s,
                       {1, 1, 1, 1}, HAlign::Center, VAlign::Middle, false);
            // Ends up as the top edge of the last strip drawn, and stays 0 without banners.
            bottom = strip.y_max();
        }
        if (const auto placement = ads->interstitial_showing()) {
            batch.rect({0, 0, w, h}, {0.02f, 0.02f, 0.05f, 0.92f});
            // Centred: at 960 × 640 the card starts at (180, 130). The title takes the band from
            // 45% to 90% of its height and the caption the 45% below.
            const Rect card{(w - 600 * s) / 2, (h - 380 * s) / 2, 600 * s, 380 * s};
            batch.rect(card, {0.95f, 0.55f, 0.1f, 1});
            batch.text("Tolvaneer", {card.x, card.y + card.height * 0.45f, card.width, card.height * 0.45f}, 64 * s,
                       {1, 1, 1, 1}, HAlign::Center, VAlign::Middle, false);
            batch.text(fmt::format("House ad  ·  placement {}", *placement),
                       {card.x, card.y, card.width, card.height * 0.45f}, 24 * s, {0.1f, 0.05f, 0, 1}, HAlign::Center,
                       VAlign::Middle, false);
            const Rect close = interstitial_close_button(width, height);
            batch.rect(close, {1, 1, 1, 0.9f});
            batch.text("×", close, 48 * s, {0.1f, 0.1f, 0.1f, 1}, HAlign::Center, VAlign::Middle, false);
        } else if (const auto rewarded = ads->rewarded_showing()) {
            batch.rect({0, 0, w, h}, {0.02f, 0.05f, 0.02f, 0.95f});
            batch.text(fmt::format("Rewarded video  ·  placement {}", *rewarded), {0, h * 0.5f, w, h * 0.2f}, 36 * s,
                       {1, 1, 1, 1}, HAlign::Center, VAlign::Middle, false);
            // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is used up.
            const int left = static_cast<int>(std::ceil(std::max(0.0, ads->rewarded_seconds_left())));
            batch.text(fmt::format("Reward in {} s", left), {0, h * 0.3f, w, h * 0.2f}, 28 * s, {0.6f, 1, 0.6f, 1},
                       HAlign::Center, VAlign::Middle, false);
        }
    }

    if (const platform::Toast* toast = services->toasts().showing()) {
        const float pixels = 20 * s;
        // The cap keeps the box on screen: at 960 × 640 text counts for at most 920 pixels, and
        // with 16 of padding on each side the box is 952 wide, 4 from each edge.
        const float text_width = std::min(batch.font().width(toast->text, pixels), w - 40 * s);
        const Rect box{(w - text_width) / 2 - 16 * s, bottom + 40 * s, text_width + 32 * s, pixels * 2};
        // Opaque until the last 0.3 seconds, then fading: with 0.15 left alpha is 0.5, and the
        // box, at 0.85 of that, is drawn at 0.425.
        const float alpha = std::clamp(static_cast<float>(toast->seconds_left) / kToastFadeSeconds, 0.0f, 1.0f);
        batch.rect(box, {0.15f, 0.15f, 0.15f, 0.85f * alpha});
        batch.text(toast->text, box, pixels, {1, 1, 1, alpha}, HAlign::Center, VAlign::Middle, false);
    }
}

// True means the game must not see the press. Banners and toasts let presses through.
bool overlay_takes_press(platform::World& world, platform::Vec2 point, int width, int height) {
    platform::Services* services = world.find_system<platform::Services>();
    platform::LocalAdService* ads = services ? services->local_ads() : nullptr;
    if (!ads) return false;
    // An interstitial swallows presses anywhere on the screen, but only one on the button closes
    // it.
    if (ads->interstitial_showing()) {
        if (interstitial_close_button(width, height).contains(point)) platform::player_closes_interstitial(world);
        return true;
    }
    // A rewarded video also swallows presses, yet none of them ends it here.
    return ads->rewarded_showing().has_value();
}

}  // namespace desktop
