/*
 * Fills a world with the benchmark scene: a floor, a fixed set of trigger zones, then the crates.
 * Positions and tilts come from the loop index alone, so equal arguments lay out the same yard.
 */
#include "bench/box_yard.h"

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace bench {

TOLVANEER_DESCRIBE(BenchZone, "BenchZone") {}
TOLVANEER_DESCRIBE(BenchCrate, "BenchCrate") {}

float build_box_yard(platform::World& world, int boxes, float floor_margin) {
    using platform::Vec3;
    // The boxes stand 2 m apart, 4 m up, a little turned so they tumble.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    // 200 boxes give side 15 and an extent of 2 * 15 + 10 = 40 m.
    const float extent = 2.0f * static_cast<float>(side) + 10;
    platform::GameObject& floor = world.create_object("floor");
    // The floor is 1 m thick, so centring it at -0.5 puts its top at y = 0, where the zones begin.
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<platform::BoxCollider>().size = Vec3(extent + 2 * floor_margin, 1, extent + 2 * floor_margin);
    // 50 zones of 4 x 2 x 4 m, in a 10 x 5 grid across the yard.
    for (int i = 0; i < 50; ++i) {
        platform::GameObject& zone = world.create_object("zone");
        const float x = (static_cast<float>(i % 10) - 4.5f) * (extent / 10);
        const float z = (static_cast<float>(i / 10) - 2) * (extent / 5);
        zone.transform().set_position(Vec3(x, 1, z));
        auto& box = zone.add_component<platform::BoxCollider>();
        box.size = Vec3(4, 2, 4);
        box.isTrigger = true;
        zone.add_component<BenchZone>();
    }
    for (int i = 0; i < boxes; ++i) {
        platform::GameObject& crate = world.create_object("crate");
        // With side 15, x runs from -15 to 13 m. With no boxes side is 0, but the loop then never
        // divides by it.
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * 2;
        const float z = (static_cast<float>(i / side) - static_cast<float>(side) / 2) * 2;
        crate.transform().set_position(Vec3(x, 4, z));
        // The tilt pattern repeats after 7 * 13 = 91 crates.
        crate.transform().set_euler_angles(Vec3(static_cast<float>(i % 7) * 5, static_cast<float>(i % 13) * 7, 0));
        crate.add_component<platform::BoxCollider>();
        crate.add_component<platform::Rigidbody>().mass = 20;
        crate.add_component<BenchCrate>();
    }
    return extent;
}

}  // namespace bench
