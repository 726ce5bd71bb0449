#pragma once
// The physics benchmarks' yard: one-metre boxes dropped in a square grid onto a floor that
// carries 50 trigger volumes, each listened to the way the game's zones are.
#include "platform/physics/collision.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace bench {

// Does something on every contact message, as the game's parking zones do.
class BenchZone : public platform::Component {
    TOLVANEER_COMPONENT(BenchZone)
public:
    long enters = 0;
    long stays = 0;
    long exits = 0;

    void on_trigger_enter(platform::Collider&) override { ++enters; }
    void on_trigger_stay(platform::Collider&) override { ++stays; }
    void on_trigger_exit(platform::Collider&) override { ++exits; }
};

// Counts the landings, as a vehicle's contact rules would look at each.
class BenchCrate : public platform::Component {
    TOLVANEER_COMPONENT(BenchCrate)
public:
    long hits = 0;
    void on_collision_enter(const platform::Collision& c) override { hits += c.relative_velocity.y > 0; }
};

// Builds the yard and returns the side length of the crate grid's square, in metres; the floor
// reaches `floor_margin` metres beyond it on each side.
float build_box_yard(platform::World& world, int boxes, float floor_margin);

}  // namespace bench
