/*
 * Builds each prop from simple solids gathered in a ModelBuilder, whose finish() yields the mesh.
 * file_models() pairs names with builder functions, so a prop is made only when its function is
 * called. Parts are placed by their centres, so a part standing on a surface sits half its height
 * above it. The tower derives its heights from the constants, while the pump's are written out and
 * have to be changed together.
 */
#include "tools/models/models.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/art_kit/model_builder.h"
#include "platform/render/mesh_primitives.h"

namespace tools {

using platform::own;
using platform::Vec3;

namespace {

// glb_bytes refuses vertices whose colour has a non-zero alpha, so the parts take their colours
// through own().
constexpr platform::Color kSteel = own(0.55f, 0.22f, 0.16f);
constexpr platform::Color kTank = own(0.62f, 0.72f, 0.74f);
constexpr platform::Color kBand = own(0.35f, 0.42f, 0.45f);
constexpr platform::Color kRoof = own(0.3f, 0.32f, 0.36f);
constexpr platform::Color kConcrete = own(0.6f, 0.6f, 0.58f);
constexpr platform::Color kPumpRed = own(0.78f, 0.12f, 0.1f);
constexpr platform::Color kSign = own(0.95f, 0.95f, 0.92f);
constexpr platform::Color kStripe = own(0.95f, 0.75f, 0.1f);
constexpr platform::Color kDial = own(0.12f, 0.18f, 0.3f);
constexpr platform::Color kRubber = own(0.08f, 0.08f, 0.09f);

constexpr float kLegSpan = 3.6f;  // between the legs' centres
constexpr float kLegHeight = 12;
constexpr float kTankRadius = 2.8f, kTankHeight = 4.5f;
constexpr float kRoofHeight = 2.5f;
constexpr int kRoofSides = 16;

}  // namespace

std::span<const FileModel> file_models() {
    // Static storage keeps the array alive after the returned span leaves this function.
    static constexpr std::array models{FileModel{"water_tower", water_tower},
                                       FileModel{"fuel_pump", fuel_pump}};
    return models;
}

platform::Mesh water_tower() {
    platform::ModelBuilder b;
    const float half = kLegSpan / 2;
    for (float x : {-half, half})
        for (float z : {-half, half})
            b.add(platform::make_box({0.3f, kLegHeight, 0.3f}), {x, kLegHeight / 2, z}, kSteel);
    // One cross of braces on each side, between the legs at a third and two thirds of their height.
    const float low = kLegHeight / 3, high = 2 * kLegHeight / 3;
    // A brace is the diagonal of a rectangle 3.6 wide and 4 high (from 4 to 8): about 5.38 long,
    // leaning about 48 degrees.
    const float length = std::hypot(kLegSpan, high - low);
    const float lean = glm::degrees(std::atan2(high - low, kLegSpan));
    // `side` picks the face and `sign` the direction of lean. Each pass adds one brace on a z face
    // and one on an x face, eight in all.
    for (float side : {-half, half})
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 mid(0, (low + high) / 2, 0);
            b.add(platform::make_box({length, 0.14f, 0.1f}), mid + Vec3(0, 0, side), kSteel,
                  {0, 0, sign * lean});
            b.add(platform::make_box({0.1f, 0.14f, length}), mid + Vec3(side, 0, 0), kSteel,
                  {sign * lean, 0, 0});
        }
    b.add(platform::make_cylinder({1.0f, kLegHeight, 1.0f}, 1), {0, kLegHeight / 2, 0}, kBand);
    // The walkway under the tank.
    b.add(platform::make_cylinder({2 * kTankRadius + 1.2f, 0.2f, 2 * kTankRadius + 1.2f}, 2),
          {0, kLegHeight + 0.1f, 0}, kSteel);
    // The walkway's 0.2 lies between legs and tank: the middle is at 12 + 0.2 + 2.25 = 14.45, the
    // eaves at 16.7 and the apex at 19.2.
    const float tank_mid = kLegHeight + 0.2f + kTankHeight / 2;
    b.add(platform::make_cylinder({2 * kTankRadius, kTankHeight, 2 * kTankRadius}, 2),
          {0, tank_mid, 0}, kTank);
    // Slightly wider than the tank, so the band stands out 0.05 all round instead of sharing its
    // surface.
    b.add(platform::make_cylinder({2 * kTankRadius + 0.1f, 0.5f, 2 * kTankRadius + 0.1f}, 2),
          {0, tank_mid + kTankHeight / 4, 0}, kBand);
    const float eaves = tank_mid + kTankHeight / 2;
    const Vec3 apex(0, eaves + kRoofHeight, 0);
    const float roof_radius = kTankRadius + 0.2f;
    for (int i = 0; i < kRoofSides; ++i) {
        // Each slice covers 22.5 degrees, and the last one's end angle is a full turn, which
        // closes the ring.
        const float a0 = 2 * glm::pi<float>() * static_cast<float>(i) / kRoofSides;
        const float a1 = 2 * glm::pi<float>() * static_cast<float>(i + 1) / kRoofSides;
        const Vec3 p0(roof_radius * std::cos(a0), eaves, roof_radius * std::sin(a0));
        const Vec3 p1(roof_radius * std::cos(a1), eaves, roof_radius * std::sin(a1));
        // The fourth argument points outward and up: the edge's midpoint with its height brought
        // down from the eaves to kRoofHeight.
        b.triangle(p0, p1, apex, (p0 + p1) * 0.5f - Vec3(0, eaves - kRoofHeight, 0), kRoof);
    }
    return b.finish();
}

platform::Mesh fuel_pump() {
    using platform::make_box;
    platform::ModelBuilder b;
    // The heights stack: plinth to 0.2, body to 1.8, sign to 2.2.
    b.add(make_box({1.3f, 0.2f, 0.9f}), {0, 0.1f, 0}, kConcrete);
    b.add(make_box({0.9f, 1.6f, 0.5f}), {0, 1.0f, 0}, kPumpRed);
    // Wider and deeper than the body by 0.02, so it shows 0.01 proud of each side.
    b.add(make_box({0.92f, 0.14f, 0.52f}), {0, 0.5f, 0}, kStripe);
    b.add(make_box({1.0f, 0.4f, 0.56f}), {0, 2.0f, 0}, kSign);
    b.add(make_box({1.02f, 0.08f, 0.58f}), {0, 1.84f, 0}, kStripe);
    for (float face : {-1.0f, 1.0f})
        b.add(make_box({0.56f, 0.34f, 0.02f}), {0, 1.35f, face * 0.26f}, kDial);
    // The nozzle in its holster on the right, its hose looping down to the body.
    b.add(make_box({0.12f, 0.34f, 0.22f}), {0.51f, 1.15f, 0}, kRubber);
    // Tilted 20 degrees about z, unlike the upright holster.
    b.add(make_box({0.08f, 0.3f, 0.08f}), {0.6f, 1.2f, 0.06f}, kRubber, {0, 0, -20});
    // One straight upright cylinder, from y 0.35 to 1.05.
    b.add(platform::make_cylinder({0.06f, 0.7f, 0.06f}, 1), {0.52f, 0.7f, 0.16f}, kRubber);
    return b.finish();
}

}  // namespace tools
