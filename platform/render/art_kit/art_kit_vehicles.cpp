// Vehicles of the art kit. Each is built around its body's centre, +z forward, at about the size
// of the collider the game's prefabs give it; the wheels are separate objects.
#include "platform/render/art_kit/art_kit_parts.h"
#include "platform/render/art_kit/model_builder.h"
#include "platform/render/mesh_primitives.h"

namespace platform::art_kit {

namespace {

constexpr Color kGlass = own(0.12f, 0.16f, 0.22f);
constexpr Color kTyre = own(0.08f, 0.08f, 0.09f);
constexpr Color kTrim = own(0.16f, 0.16f, 0.18f);
constexpr Color kChrome = own(0.75f, 0.76f, 0.78f);
constexpr Color kHeadlight = own(1.0f, 0.97f, 0.8f);
constexpr Color kTaillight = own(0.85f, 0.05f, 0.05f);
constexpr Color kSkin = own(0.85f, 0.65f, 0.5f);
constexpr Color kRiderSuit = own(0.15f, 0.2f, 0.45f);

Mesh box(float x, float y, float z) { return make_box({x, y, z}); }

// Lamps at the nose and the tail, `half_width` out from the centre line.
void lamps(ModelBuilder& b, float half_width, float y, float front, float back) {
    for (float side : {-1.0f, 1.0f}) {
        b.add(box(0.3f, 0.14f, 0.05f), {side * half_width, y, front}, kHeadlight, {}, kFront);
        b.add(box(0.3f, 0.12f, 0.05f), {side * half_width, y, back}, kTaillight, {}, kBack);
    }
}

// A saloon's glasshouse: glass all round, a painted roof and pillars.
void cabin(ModelBuilder& b, const Vec3& size, const Vec3& at) {
    b.add(make_box(size), at, kGlass);
    b.add(box(size.x + 0.02f, 0.06f, size.z * 0.9f), at + Vec3(0, size.y / 2, 0), paint());
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            b.add(box(0.08f, size.y, 0.1f), at + Vec3(side * size.x / 2, 0, end * size.z / 2.1f),
                  paint());
}

}  // namespace

Mesh car(const Vec3& size) {
    ModelBuilder b;
    b.add(box(1.8f, 0.45f, 4.0f), {0, -0.12f, 0}, paint());
    b.add(box(1.7f, 0.12f, 1.1f), {0, 0.16f, 1.35f}, paint(0.92f));  // bonnet
    cabin(b, {1.5f, 0.42f, 1.9f}, {0, 0.31f, -0.25f});
    b.add(box(1.84f, 0.16f, 0.12f), {0, -0.3f, 2.0f}, kTrim);  // bumpers
    b.add(box(1.84f, 0.16f, 0.12f), {0, -0.3f, -2.0f}, kTrim);
    b.add(box(0.9f, 0.12f, 0.03f), {0, -0.1f, 2.01f}, kChrome);  // grille
    lamps(b, 0.62f, 0.0f, 2.0f, -2.0f);
    return b.finish(size);
}

Mesh sports_car(const Vec3& size) {
    ModelBuilder b;
    b.add(box(1.9f, 0.36f, 4.3f), {0, -0.2f, 0}, paint());
    b.add(box(1.8f, 0.1f, 1.4f), {0, 0.02f, 1.3f}, paint(0.9f));
    b.add(make_box({1.4f, 0.32f, 1.6f}), {0, 0.14f, -0.3f}, kGlass);
    b.add(box(1.42f, 0.05f, 1.3f), {0, 0.31f, -0.35f}, paint());
    // Rear wing on two struts.
    b.add(box(1.7f, 0.05f, 0.35f), {0, 0.28f, -1.95f}, paint(0.3f));
    for (float side : {-0.55f, 0.55f}) b.add(box(0.06f, 0.3f, 0.1f), {side, 0.1f, -1.95f}, kTrim);
    // Side stripes and air intakes.
    for (float side : {-1.0f, 1.0f}) {
        b.add(box(0.02f, 0.06f, 3.6f), {side * 0.96f, -0.12f, 0}, own(0.95f, 0.95f, 0.95f));
        b.add(box(0.04f, 0.16f, 0.5f), {side * 0.95f, -0.22f, -0.9f}, kTrim);
    }
    b.add(box(1.94f, 0.1f, 0.14f), {0, -0.36f, 2.15f}, kTrim);
    lamps(b, 0.68f, -0.1f, 2.15f, -2.15f);
    return b.finish(size);
}

Mesh pickup(const Vec3& size) {
    ModelBuilder b;
    b.add(box(1.9f, 0.55f, 4.6f), {0, -0.1f, 0}, paint());
    cabin(b, {1.7f, 0.55f, 1.5f}, {0, 0.45f, 0.45f});
    // Open load bed: a floor and three low walls behind the cab.
    b.add(box(1.8f, 0.05f, 2.0f), {0, 0.2f, -1.2f}, kTrim);
    for (float side : {-1.0f, 1.0f})
        b.add(box(0.06f, 0.3f, 2.0f), {side * 0.92f, 0.32f, -1.2f}, paint(0.9f));
    b.add(box(1.9f, 0.3f, 0.06f), {0, 0.32f, -2.2f}, paint(0.9f));
    b.add(box(1.94f, 0.18f, 0.14f), {0, -0.35f, 2.3f}, kChrome);
    b.add(box(1.94f, 0.18f, 0.14f), {0, -0.35f, -2.3f}, kTrim);
    lamps(b, 0.7f, 0.05f, 2.3f, -2.3f);
    return b.finish(size);
}

Mesh jeep(const Vec3& size) {
    ModelBuilder b;
    b.add(box(1.9f, 0.7f, 3.8f), {0, -0.05f, 0}, paint());
    b.add(make_box({1.8f, 0.6f, 2.2f}), {0, 0.6f, -0.4f}, kGlass);
    b.add(box(1.86f, 0.08f, 2.3f), {0, 0.93f, -0.4f}, paint(0.85f));
    b.add(box(0.12f, 0.7f, 0.7f), {0, 0.2f, -1.95f}, kTyre);  // spare wheel on the tail
    b.add(box(1.2f, 0.08f, 1.7f), {0, 1.0f, -0.4f}, kTrim);   // roof rack
    b.add(box(2.0f, 0.22f, 0.2f), {0, -0.3f, 1.95f}, kTrim);
    lamps(b, 0.7f, 0.15f, 1.92f, -1.92f);
    return b.finish(size);
}

Mesh truck(const Vec3& size) {
    // The heavy truck's tractor: a tall cab over the front axle, a chassis behind it.
    ModelBuilder b;
    b.add(box(2.4f, 2.0f, 2.2f), {0, 0.6f, 1.9f}, paint());
    b.add(box(2.2f, 0.8f, 0.05f), {0, 1.05f, 3.01f}, kGlass);  // windscreen
    for (float side : {-1.0f, 1.0f})
        b.add(box(0.05f, 0.7f, 1.0f), {side * 1.21f, 1.05f, 2.2f}, kGlass);
    b.add(box(2.0f, 0.6f, 0.05f), {0, 0.0f, 3.01f}, kChrome);                  // grille
    b.add(box(2.5f, 0.3f, 0.2f), {0, -0.4f, 3.0f}, kTrim);                     // bumper
    b.add(box(2.3f, 0.5f, 0.4f), {0, 1.85f, 2.0f}, paint(0.85f));              // roof spoiler
    b.add(box(1.2f, 0.35f, 4.6f), {0, -0.35f, -1.3f}, kTrim);                  // chassis
    b.add(make_cylinder({0.7f, 0.15f, 0.7f}, 2, 1), {0, -0.1f, -2.0f}, kChrome);  // fifth wheel
    for (float side : {-1.0f, 1.0f}) {
        b.add(make_cylinder({0.14f, 2.0f, 0.14f}, 1), {side * 1.05f, 1.2f, 0.7f},
              kChrome);  // exhaust stacks
        b.add(make_cylinder({0.5f, 0.9f, 0.5f}, 1), {side * 0.85f, -0.35f, 0.2f}, kChrome,
              {0, 0, 90});  // tanks
        b.add(box(0.3f, 0.15f, 0.05f), {side * 0.95f, -0.2f, 3.03f}, kHeadlight);
        b.add(box(0.3f, 0.15f, 0.05f), {side * 0.5f, -0.3f, -3.6f}, kTaillight);
    }
    return b.finish(size);
}

Mesh trailer(const Vec3& size) {
    ModelBuilder b;
    b.add(box(2.5f, 2.6f, 9.0f), {0, 0.5f, 0}, paint());
    // Ribs along the sides and a pair of rear doors.
    for (int i = 0; i < 10; ++i)
        for (float side : {-1.0f, 1.0f})
            b.add(box(0.04f, 2.5f, 0.08f), {side * 1.26f, 0.5f, -4.3f + i * 0.95f}, paint(0.8f));
    b.add(box(0.04f, 2.4f, 0.04f), {0, 0.5f, -4.52f}, kTrim);
    b.add(box(2.5f, 0.25f, 9.0f), {0, -0.9f, 0}, kTrim);
    b.add(box(2.5f, 0.2f, 0.1f), {0, -1.05f, -4.5f}, kTaillight);
    b.add(box(0.2f, 0.9f, 0.2f), {0.8f, -1.3f, 3.0f}, kTrim);  // landing legs
    b.add(box(0.2f, 0.9f, 0.2f), {-0.8f, -1.3f, 3.0f}, kTrim);
    return b.finish(size);
}

Mesh bike(const Vec3& size) {
    // The motorbike without its rider, who is an object of their own that leans into turns.
    ModelBuilder b;
    b.add(box(0.2f, 0.25f, 1.0f), {0, 0.05f, 0}, kTrim);                     // frame
    b.add(box(0.34f, 0.25f, 0.55f), {0, 0.28f, 0.25f}, paint());             // tank
    b.add(box(0.3f, 0.1f, 0.6f), {0, 0.25f, -0.3f}, own(0.1f, 0.1f, 0.1f));  // seat
    b.add(box(0.36f, 0.12f, 0.5f), {0, 0.2f, -0.65f}, paint(0.85f));         // tail
    b.add(box(0.3f, 0.3f, 0.4f), {0, -0.1f, 0}, kChrome);                    // engine
    b.add(make_cylinder({0.08f, 0.9f, 0.08f}, 1), {0, 0.05f, 0.62f}, kChrome, {-25, 0, 0});  // fork
    b.add(box(0.7f, 0.05f, 0.05f), {0, 0.45f, 0.5f}, kTrim);  // handlebar
    b.add(box(0.2f, 0.15f, 0.08f), {0, 0.35f, 0.72f}, kHeadlight);
    b.add(make_cylinder({0.09f, 0.7f, 0.09f}, 1), {0.2f, -0.15f, -0.45f}, kChrome,
          {80, 0, 0});  // exhaust
    return b.finish(size);
}

Mesh rider(const Vec3& size) {
    // Seated on the bike's saddle, leaning forward over the tank; the origin is the saddle.
    ModelBuilder b;
    b.add(box(0.38f, 0.55f, 0.25f), {0, 0.62f, -0.12f}, kRiderSuit, {30, 0, 0});  // torso
    b.add(make_sphere({0.3f, 0.3f, 0.32f}, 2), {0, 1.0f, 0.08f}, paint(0.2f));    // helmet
    b.add(box(0.22f, 0.08f, 0.04f), {0, 1.0f, 0.24f}, kGlass);                    // visor
    for (float side : {-1.0f, 1.0f}) {
        b.add(box(0.1f, 0.1f, 0.5f), {side * 0.22f, 0.62f, 0.25f}, kRiderSuit, {20, 0, 0});  // arms
        b.add(box(0.12f, 0.12f, 0.45f), {side * 0.18f, 0.3f, 0.0f}, kRiderSuit,
              {-10, 0, 0});                                                      // thighs
        b.add(box(0.1f, 0.4f, 0.12f), {side * 0.2f, 0.05f, 0.18f}, kRiderSuit);  // shins
        b.add(box(0.08f, 0.08f, 0.08f), {side * 0.3f, 0.5f, 0.48f}, kSkin);      // hands
    }
    return b.finish(size);
}

Mesh plane(const Vec3& size) {
    // A light propeller plane; the propeller is an object of its own so that it can turn.
    ModelBuilder b;
    b.add(make_cylinder({1.1f, 6.0f, 1.1f}, 2, 1), {0, 0, 0}, paint(), {90, 0, 0});  // fuselage
    b.add(make_sphere({1.1f, 1.1f, 1.2f}, 2), {0, 0, 3.0f}, paint(0.9f));         // nose
    b.add(make_sphere({0.8f, 0.7f, 1.6f}, 2), {0, 0.55f, 0.8f}, kGlass);          // canopy
    b.add(box(9.0f, 0.14f, 1.5f), {0, 0.1f, 0.6f}, paint());                      // wings
    b.add(box(0.6f, 0.16f, 1.52f), {-4.2f, 0.1f, 0.6f}, own(0.9f, 0.1f, 0.1f));   // wing tips
    b.add(box(0.6f, 0.16f, 1.52f), {4.2f, 0.1f, 0.6f}, own(0.1f, 0.7f, 0.2f));
    b.add(box(3.2f, 0.1f, 0.9f), {0, 0.2f, -2.7f}, paint());       // tailplane
    b.add(box(0.1f, 1.3f, 1.0f), {0, 0.8f, -2.8f}, paint(0.85f));  // fin
    b.add(box(0.5f, 0.1f, 0.2f), {0, -0.6f, 1.2f}, kTrim);         // gear struts
    for (float side : {-1.0f, 1.0f})
        b.add(box(0.08f, 0.5f, 0.08f), {side * 0.9f, -0.6f, 0.6f}, kTrim);
    b.add(box(0.3f, 0.3f, 0.05f), {0, 0, 3.6f}, kChrome);  // propeller hub's plate
    return b.finish(size);
}

Mesh wheel(const Vec3& size) {
    // Axle along x; the hub and its spokes show the wheel turning.
    ModelBuilder b;
    b.add(make_cylinder({0.7f, 0.3f, 0.7f}, 2, 1), {0, 0, 0}, kTyre, {0, 0, 90});
    b.add(make_cylinder({0.42f, 0.32f, 0.42f}, 2, 1), {0, 0, 0}, kChrome, {0, 0, 90});
    for (float angle : {0.0f, 60.0f, 120.0f})
        b.add(box(0.34f, 0.08f, 0.5f), {0, 0, 0}, kTrim, {angle, 0, 0});
    return b.finish(size);
}

Mesh propeller(const Vec3& size) {
    // Two blades across x–y, turning about z.
    ModelBuilder b;
    b.add(make_sphere({0.3f, 0.3f, 0.4f}, 1), {0, 0, 0}, kChrome);
    b.add(box(2.2f, 0.18f, 0.05f), {0, 0, 0}, own(0.15f, 0.12f, 0.1f), {0, 0, 10});
    return b.finish(size);
}

}  // namespace platform::art_kit
