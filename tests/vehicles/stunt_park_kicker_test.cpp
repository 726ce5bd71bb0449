// The Stunt Park's second kicker, as authored, the wedge of the art kit's ramp as its collider:
// the sedan taking it at full throttle runs up it straight, jumps and comes down on the landing
// ramp beyond on its wheels, still heading where it was driven.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr Vec3 kKicker{-50, 1.5f, 20};  // centre of an 8 x 3 x 12 m wedge rising towards +z
constexpr float kCrestZ = 26;
constexpr float kLandingTopZ = 52;  // the landing ramp's high edge, facing the kicker

float heading(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(StuntParkKicker, TheSedanJumpsItStraightOntoTheLanding) {
    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    world.load_scene("Stunt Park");
    world.step();
    world.set_time_scale(1);  // as after Start
    std::vector<platform::MeshCollider*> meshes;
    world.find_objects_of_type(meshes);
    ASSERT_TRUE(std::any_of(meshes.begin(), meshes.end(), [](const platform::MeshCollider* m) {
        return glm::length(m->transform().position() - kKicker) < 0.01f;
    })) << "the kicker is a mesh";

    // The sedan, the manager's first vehicle, on the line of the kicker 34 m short of its foot,
    // between the first landing ramp and it, rolling at 20 m/s with the throttle open.
    GameObject& sedan = *world.find_object_of_type<game::GameManagerScript>()->Vehicles.at(0).get();
    sedan.set_active(true);
    sedan.transform().set_position(Vec3(kKicker.x, 1, -20));
    sedan.transform().set_euler_angles(Vec3(0));
    sedan.get_component<platform::Rigidbody>()->set_velocity(Vec3(0, 0, 20));
    world.system<platform::Input>().set_axis("Vertical", 1);

    float worst_heading = 0, highest = 0, widest = 0;
    for (double t = 0; t < 6 && sedan.transform().position().z < kLandingTopZ + 30; t += 1.0 / 60) {
        world.step();
        const Vec3 p = sedan.transform().position();
        worst_heading = std::max(worst_heading, std::fabs(heading(sedan)));
        widest = std::max(widest, std::fabs(p.x - kKicker.x));
        if (p.z > kCrestZ) highest = std::max(highest, p.y);
    }
    EXPECT_LT(worst_heading, 3);
    EXPECT_LT(widest, 1.5f);
    EXPECT_GT(highest, 5) << "it jumps off the kicker's 3 m top";
    EXPECT_GT(sedan.transform().position().z, kLandingTopZ + 30) << "and lands beyond the gap";
    EXPECT_GT(sedan.transform().up().y, 0.9f) << "on its wheels";
}

}  // namespace
