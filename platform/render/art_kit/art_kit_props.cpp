// Scenery of the art kit. Props stand on y = 0 (their base) unless said otherwise; painted marks
// lie a few millimetres above their surface so they never flicker into it. Only faces that can be
// seen are built: nothing that stands on the ground has an underside, a mark is its top, a pane on
// a wall its front, and a face against a neighbour is left out.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/render/art_kit/art_kit_parts.h"
#include "platform/render/art_kit/model_builder.h"
#include "platform/render/mesh_primitives.h"

namespace platform::art_kit {

namespace {

constexpr Color kAsphalt = own(0.2f, 0.2f, 0.22f);
constexpr Color kLine = own(0.93f, 0.93f, 0.9f);
constexpr Color kKerbRed = own(0.8f, 0.12f, 0.1f);
constexpr Color kWood = own(0.45f, 0.3f, 0.16f);
constexpr Color kLeaves = own(0.18f, 0.5f, 0.2f);
constexpr Color kMetal = own(0.35f, 0.36f, 0.4f);
constexpr Color kWindow = own(0.35f, 0.5f, 0.65f);
constexpr Color kYellow = own(0.95f, 0.78f, 0.1f);
constexpr float kMark = 0.005f;  // height of paint above its surface

Vec3 or_default(const Vec3& size, const Vec3& fallback) {
    return {size.x > 0 ? size.x : fallback.x, size.y > 0 ? size.y : fallback.y,
            size.z > 0 ? size.z : fallback.z};
}

constexpr unsigned kStanding = kEverySide & ~kBottom;

// A flat mark of `w` × `l` metres on a surface at height `y`: one face, lit from above.
void mark(ModelBuilder& b, float x, float y, float z, float w, float l, const Color& c,
          float degrees = 0) {
    b.add(make_box({w, 0.01f, l}), {x, y + kMark, z}, c, {0, degrees, 0}, kTop);
}

// One digit of seven segments painted flat, `h` metres tall along +z, its centre at (x, z).
void digit(ModelBuilder& b, int value, float x, float y, float z, float h, float facing) {
    // Segments a b c d e f g, as bits of each digit.
    static constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                    0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float w = h * 0.5f, t = h * 0.12f;
    const float s = facing;  // +1 reads from −z, −1 from +z
    struct Segment {
        float cx, cz, sw, sl;
    };
    const Segment seg[7] = {
        {0, h / 2, w, t},  {w / 2, h / 4, t, h / 2},   {w / 2, -h / 4, t, h / 2},
        {0, -h / 2, w, t}, {-w / 2, -h / 4, t, h / 2}, {-w / 2, h / 4, t, h / 2},
        {0, 0, w, t}};
    for (int i = 0; i < 7; ++i)
        if (kSegments[value % 10] & (1u << i))
            mark(b, x + s * seg[i].cx, y, z + s * seg[i].cz, seg[i].sw, seg[i].sl, kLine);
}

}  // namespace

Mesh road(const Vec3& asked) {
    const Vec3 size = or_default(asked, {10, 0.1f, 40});
    ModelBuilder b;
    const float top = size.y / 2;
    b.add(make_box(size), {0, 0, 0}, kAsphalt, {}, kStanding);  // half sunk into the ground
    const float half = size.x / 2;
    for (float side : {-1.0f, 1.0f}) mark(b, side * (half - 0.45f), top, 0, 0.15f, size.z, kLine);
    // Dashed centre line, 3 m on and 3 m off.
    const int dashes = std::max(1, static_cast<int>(size.z / 6));
    for (int i = 0; i < dashes; ++i) mark(b, 0, top, -size.z / 2 + 6 * (i + 0.5f), 0.15f, 3, kLine);
    // Kerbs, red and white by the metre: a run of blocks end to end, so only the run's two ends
    // show an end face.
    const int blocks = std::max(1, static_cast<int>(size.z));
    const float block = size.z / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        const unsigned faces =
            kTop | kLeft | kRight | (i == 0 ? kBack : 0u) | (i == blocks - 1 ? kFront : 0u);
        for (float side : {-1.0f, 1.0f})
            b.add(make_box({0.35f, 0.15f, block}),
                  {side * (half - 0.17f), top + 0.07f, -size.z / 2 + block * (i + 0.5f)},
                  i % 2 ? kLine : kKerbRed, {}, faces);
    }
    return b.finish();
}

Mesh runway(const Vec3& asked) {
    const Vec3 size = or_default(asked, {30, 0.1f, 300});
    ModelBuilder b;
    const float top = size.y / 2, half_w = size.x / 2, half_l = size.z / 2;
    b.add(make_box(size), {0, 0, 0}, own(0.16f, 0.16f, 0.17f), {}, kStanding);
    for (float side : {-1.0f, 1.0f}) mark(b, side * (half_w - 0.6f), top, 0, 0.4f, size.z, kLine);
    const int dashes = std::max(1, static_cast<int>((size.z - 90) / 30));
    for (int i = 0; i < dashes; ++i)
        mark(b, 0, top, -half_l + 45 + 30 * (i + 0.5f), 0.6f, 15, kLine);
    for (float end : {-1.0f, 1.0f}) {
        // Threshold bars across the end, then the runway's number read by a plane landing there.
        const int bars = 8;
        const float bar_w = size.x * 0.8f / (2 * bars);
        for (int i = 0; i < bars; ++i)
            mark(b, -size.x * 0.4f + bar_w * (2 * i + 0.5f) + bar_w / 2, top, end * (half_l - 12),
                 bar_w, 18, kLine);
        const float h = std::min(9.0f, size.x * 0.3f), y = top, z = end * (half_l - 32);
        const int number = end < 0 ? 9 : 27;  // opposite headings, ten degrees a step
        const float facing = end < 0 ? 1.0f : -1.0f;
        digit(b, number / 10, -facing * h * 0.4f, y, z, h, facing);
        digit(b, number % 10, facing * h * 0.4f, y, z, h, facing);
    }
    return b.finish();
}

Mesh tree(const Vec3& size) {
    ModelBuilder b;
    // The trunk's ends are in the ground and in the leaves.
    b.add(make_cylinder({0.4f, 2.4f, 0.4f}, 1), {0, 1.2f, 0}, kWood, {}, kEverySide & ~(kTop | kBottom));
    b.add(make_sphere({3.2f, 2.6f, 3.2f}, 1), {0, 3.2f, 0}, kLeaves);
    b.add(make_sphere({2.4f, 2.2f, 2.4f}, 1), {0, 4.6f, 0}, own(0.22f, 0.58f, 0.24f));
    b.add(make_sphere({1.4f, 1.4f, 1.4f}, 1), {0, 5.7f, 0}, own(0.26f, 0.64f, 0.28f));
    Mesh m = b.finish();
    if (size.x > 0 && size.y > 0 && size.z > 0)
        return ModelBuilder().add(m, {0, 0, 0}, paint()).finish(size);
    return m;
}

Mesh building(const Vec3& asked) {
    const Vec3 size = or_default(asked, {10, 12, 10});
    ModelBuilder b;
    b.add(make_box(size), {0, size.y / 2, 0}, paint(), {}, kStanding & ~kTop);  // roofed
    b.add(make_box({size.x + 0.4f, 0.4f, size.z + 0.4f}), {0, size.y + 0.2f, 0},
          own(0.3f, 0.3f, 0.32f));
    // Windows on every face, a floor every 3 m, one every 2.5 m along the wall.
    const int floors = std::max(1, static_cast<int>(size.y / 3));
    for (int face = 0; face < 4; ++face) {
        const bool along_x = face < 2;
        const float sign = face % 2 ? -1.0f : 1.0f;
        const float wall = along_x ? size.x : size.z, depth = (along_x ? size.z : size.x) / 2;
        const int columns = std::max(1, static_cast<int>(wall / 2.5f));
        for (int f = 0; f < floors; ++f)
            for (int c = 0; c < columns; ++c) {
                const float u = -wall / 2 + wall * (c + 0.5f) / static_cast<float>(columns);
                const float y = 3.0f * f + 1.8f;
                if (f == 0 && c == columns / 2 && face == 0) continue;  // the door goes there
                const Vec3 at = along_x ? Vec3(u, y, sign * (depth + 0.02f))
                                        : Vec3(sign * (depth + 0.02f), y, u);
                const Vec3 pane = along_x ? Vec3(1.2f, 1.4f, 0.06f) : Vec3(0.06f, 1.4f, 1.2f);
                const unsigned front = along_x ? (sign > 0 ? kFront : kBack)
                                               : (sign > 0 ? kRight : kLeft);
                b.add(make_box(pane), at, kWindow, {}, front);
            }
    }
    b.add(make_box({1.4f, 2.2f, 0.08f}), {0, 1.1f, size.z / 2 + 0.03f}, own(0.3f, 0.2f, 0.12f), {},
          kFront);
    return b.finish();
}

Mesh fence(const Vec3& asked) {
    const Vec3 size = or_default(asked, {10, 1.2f, 0.1f});
    ModelBuilder b;
    const int posts = std::max(2, static_cast<int>(size.x / 2) + 1);
    for (int i = 0; i < posts; ++i)
        b.add(make_box({0.12f, size.y, 0.12f}),
              {-size.x / 2 + size.x * i / static_cast<float>(posts - 1), size.y / 2, 0}, kWood, {},
              kStanding);
    for (float h : {0.4f, 0.85f})
        b.add(make_box({size.x, 0.1f, 0.06f}), {0, size.y * h, 0}, own(0.55f, 0.4f, 0.22f));
    return b.finish();
}

Mesh lamp_post(const Vec3& size) {
    ModelBuilder b;
    b.add(make_cylinder({0.3f, 0.3f, 0.3f}, 1), {0, 0.15f, 0}, kMetal, {}, kStanding);
    b.add(make_cylinder({0.14f, 6.0f, 0.14f}, 1), {0, 3.0f, 0}, kMetal, {}, kStanding);  // in the base
    b.add(make_box({0.1f, 0.1f, 1.4f}), {0, 5.95f, 0.65f}, kMetal);
    b.add(make_box({0.4f, 0.15f, 0.6f}), {0, 5.85f, 1.3f}, kMetal);
    b.add(make_box({0.3f, 0.05f, 0.5f}), {0, 5.76f, 1.3f}, own(1.0f, 0.95f, 0.7f), {},
          kEverySide & ~kTop);  // its top is in the head
    return b.finish(size);
}

Mesh ramp(const Vec3& asked) {
    // A wedge rising towards +z, centred on the origin, yellow and black stripes on its slope.
    const Vec3 size = or_default(asked, {4, 1.5f, 6});
    const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    ModelBuilder b;
    const Vec3 lo_l(-x, -y, -z), lo_r(x, -y, -z), hi_l(-x, y, z), hi_r(x, y, z), base_l(-x, -y, z),
        base_r(x, -y, z);
    const Vec3 slope_up = glm::normalize(Vec3(0, size.z, -size.y));
    b.quad(lo_l, lo_r, hi_r, hi_l, slope_up, paint());
    b.quad(base_l, base_r, hi_r, hi_l, {0, 0, 1}, paint(0.7f));
    b.quad(lo_l, lo_r, base_r, base_l, {0, -1, 0}, paint(0.5f));
    b.triangle(lo_l, base_l, hi_l, {-1, 0, 0}, paint(0.8f));
    b.triangle(lo_r, base_r, hi_r, {1, 0, 0}, paint(0.8f));
    // Chevrons along the slope, lifted a little off it.
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        const float t = (i + 0.5f) / stripes;
        const Vec3 at = glm::mix(Vec3(0, -y, -z), Vec3(0, y, z), t) + slope_up * 0.01f;
        const float pitch = -glm::degrees(std::atan2(size.y, size.z));
        b.add(make_box({size.x * 0.9f, 0.01f, size.z / stripes / 2}), at,
              i % 2 ? kYellow : own(0.1f, 0.1f, 0.1f), {pitch, 0, 0}, kTop);
    }
    return b.finish();
}

Mesh drum(const Vec3& size) {
    ModelBuilder b;
    b.add(make_cylinder({0.6f, 0.9f, 0.6f}, 2, 1), {0, 0.45f, 0}, paint(), {}, kStanding);
    // Two bands, a centimetre proud of the wall: their ends would be rings that thin, left out.
    for (float h : {0.2f, 0.7f})
        b.add(make_cylinder({0.62f, 0.05f, 0.62f}, 2, 1), {0, h, 0}, paint(0.6f), {},
              kEverySide & ~(kTop | kBottom));
    b.add(make_cylinder({0.1f, 0.03f, 0.1f}, 1), {0.15f, 0.91f, 0.1f}, kMetal, {},
          kStanding);  // the cap's underside is in the lid
    return b.finish(size);
}

Mesh parking_bay(const Vec3& asked) {
    // An outlined bay with a big "P" in its middle, painted on the ground at y = 0.
    const Vec3 size = or_default(asked, {8, 0.01f, 12});
    ModelBuilder b;
    const float w = 0.25f, x = size.x / 2, z = size.z / 2;
    for (float side : {-1.0f, 1.0f}) {
        mark(b, side * (x - w / 2), 0, 0, w, size.z, kLine);
        mark(b, 0, 0, side * (z - w / 2), size.x, w, side > 0 ? kYellow : kLine);
    }
    const float h = std::min(size.x, size.z) * 0.5f, t = h * 0.14f;
    mark(b, -h * 0.25f, 0, 0, t, h, kYellow);                 // the stem
    mark(b, 0, 0, h * 0.5f - t / 2, h * 0.5f, t, kYellow);    // the bowl's top
    mark(b, 0, 0, h * 0.05f, h * 0.5f, t, kYellow);           // its bottom
    mark(b, h * 0.25f, 0, h * 0.27f, t, h * 0.45f, kYellow);  // its side
    return b.finish();
}

Mesh water(const Vec3& asked) {
    // A grid of about 2 m cells, fine enough for the waves the water surface moves it in.
    const Vec3 size = or_default(asked, {40, 0.01f, 40});
    const int cells = std::clamp(static_cast<int>(std::max(size.x, size.z) / 2), 1,
                                 PrimitiveDef::kMaxSubdivisions);
    return ModelBuilder().add(make_plane({size.x, 0, size.z}, cells), {0, 0, 0}, paint()).finish();
}

}  // namespace platform::art_kit
