/*
 * Draws a few named icons out of triangles, quads and rects. draw_icon looks the name up in a
 * table, fits a square Frame into the middle of the given rect and calls the icon's function.
 * Those functions work in the frame's 0 to 1 coordinates, so the same numbers serve at any size,
 * and they lay their parts down from back to front.
 */
#include "desktop/ui_icons.h"

#include <algorithm>
#include <cmath>

#include "desktop/batch_2d.h"

namespace desktop {

namespace {

using platform::Color;
using platform::Vec2;

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 32;

// Alpha is multiplied as well, so a fading tint fades the icon's own colours.
Color tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// A square frame in the rect's middle: (0, 0) its bottom left, (1, 1) its top right.
struct Frame {
    Vec2 origin;
    float side;
    Vec2 at(float u, float v) const { return origin + Vec2(u, v) * side; }
};

void disc(Batch2D& b, const Frame& f, Vec2 centre, float radius, const Color& c) {
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        b.triangle(f.at(centre.x, centre.y),
                   f.at(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)),
                   f.at(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)), c);
    }
}

// A band along the arc from angle `from` to `to` (radians, counter-clockwise).
void arc(Batch2D& b, const Frame& f, Vec2 centre, float inner, float outer, float from, float to,
         const Color& c) {
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = from + (to - from) * i / kSegments,
                    a1 = from + (to - from) * (i + 1) / kSegments;
        const auto p = [&](float r, float a) {
            return f.at(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        };
        // The corners go round the band's outline; in another order the quad would cross itself.
        const Vec2 q[4] = {p(inner, a0), p(outer, a0), p(outer, a1), p(inner, a1)};
        b.quad(q, uv, c, Fill2D::Solid);
    }
}

// A thick stroke from a to b.
void stroke(Batch2D& b, const Frame& f, Vec2 from, Vec2 to, float width, const Color& c) {
    // The two ends must differ: a zero-length vector cannot be normalised.
    const Vec2 d = glm::normalize(to - from);
    // Half the width to each side of the line. The ends are cut square at `from` and `to`, with no
    // caps.
    const Vec2 n = Vec2(-d.y, d.x) * (width / 2);
    const Vec2 q[4] = {f.at(from.x - n.x, from.y - n.y), f.at(to.x - n.x, to.y - n.y),
                       f.at(to.x + n.x, to.y + n.y), f.at(from.x + n.x, from.y + n.y)};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.quad(q, uv, c, Fill2D::Solid);
}

void coin(Batch2D& b, const Frame& f, const Color& tint) {
    disc(b, f, {0.5f, 0.5f}, 0.48f, tinted({0.75f, 0.5f, 0.08f, 1}, tint));
    disc(b, f, {0.5f, 0.5f}, 0.4f, tinted({1.0f, 0.8f, 0.2f, 1}, tint));
    arc(b, f, {0.5f, 0.5f}, 0.28f, 0.33f, 0.6f, 2.6f,
        tinted({1.0f, 0.95f, 0.6f, 1}, tint));  // shine
    stroke(b, f, {0.5f, 0.28f}, {0.5f, 0.72f}, 0.1f, tinted({0.8f, 0.55f, 0.1f, 1}, tint));
}

void tick(Batch2D& b, const Frame& f, const Color& tint) {
    const Color green = tinted({0.2f, 0.8f, 0.3f, 1}, tint);
    stroke(b, f, {0.12f, 0.5f}, {0.4f, 0.2f}, 0.16f, green);
    // Starts a little before the first stroke's end, so the strokes overlap at the bend.
    stroke(b, f, {0.36f, 0.18f}, {0.9f, 0.82f}, 0.16f, green);
}

void star(Batch2D& b, const Frame& f, const Color& tint) {
    const Color gold = tinted({1.0f, 0.82f, 0.15f, 1}, tint);
    const Vec2 c(0.5f, 0.47f);
    // Ten triangles round the centre, their rim points 36 degrees apart from the top tip on: even
    // points are tips, odd ones the notches between. The last triangle uses point 10, which falls
    // on point 0 and closes the star.
    for (int i = 0; i < 10; ++i) {
        const auto point = [&](int k) {
            const float a = kPi / 2 + k * kPi / 5;
            const float r = k % 2 ? 0.21f : 0.5f;
            return Vec2(c.x + r * std::cos(a), c.y + r * std::sin(a));
        };
        const Vec2 p = point(i), q = point(i + 1);
        b.triangle(f.at(c.x, c.y), f.at(p.x, p.y), f.at(q.x, q.y), gold);
    }
}

void lock(Batch2D& b, const Frame& f, const Color& tint) {
    const Color metal = tinted({0.75f, 0.77f, 0.8f, 1}, tint);
    arc(b, f, {0.5f, 0.55f}, 0.17f, 0.26f, 0, kPi, metal);  // shackle
    // The legs carry on the shackle's ends: the middle of its band is at radius (0.17 + 0.26) / 2
    // = 0.215, so they stand at 0.5 - 0.215 = 0.285 and 0.5 + 0.215 = 0.715, as wide as the band
    // (0.09).
    stroke(b, f, {0.285f, 0.55f}, {0.285f, 0.45f}, 0.09f, metal);
    stroke(b, f, {0.715f, 0.55f}, {0.715f, 0.45f}, 0.09f, metal);
    // The body reaches up to 0.06 + 0.46 = 0.52, over the legs' lower ends at 0.45.
    b.rect({f.at(0.16f, 0.06f).x, f.at(0.16f, 0.06f).y, f.side * 0.68f, f.side * 0.46f},
           tinted({0.95f, 0.7f, 0.15f, 1}, tint));
    disc(b, f, {0.5f, 0.33f}, 0.07f, tinted({0.25f, 0.2f, 0.1f, 1}, tint));  // keyhole
    stroke(b, f, {0.5f, 0.3f}, {0.5f, 0.16f}, 0.06f, tinted({0.25f, 0.2f, 0.1f, 1}, tint));
}

}  // namespace

bool draw_icon(Batch2D& batch, std::string_view sprite, const platform::Rect& px,
               const platform::Color& tint) {
    using Draw = void (*)(Batch2D&, const Frame&, const Color&);
    static constexpr std::pair<std::string_view, Draw> kIcons[] = {
        {"icon/coin", coin}, {"icon/tick", tick}, {"icon/star", star}, {"icon/lock", lock}};
    const auto it = std::find_if(std::begin(kIcons), std::end(kIcons),
                                 [&](const auto& e) { return e.first == sprite; });
    // Returns before anything is drawn, so the caller can draw the image another way.
    if (it == std::end(kIcons)) return false;
    // A 200 by 100 rect gives a side of 100, starting 50 pixels in from the left.
    const float side = std::min(px.width, px.height);
    const Frame frame{{px.x + (px.width - side) / 2, px.y + (px.height - side) / 2}, side};
    it->second(batch, frame, tint);
    return true;
}

}  // namespace desktop
