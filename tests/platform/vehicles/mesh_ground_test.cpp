// Ground made of triangles drives as the same ground made of boxes does: a car taking a mesh ramp
// at speed runs up it straight and leaves its top as it leaves a box ramp's, and a floor of two
// triangles carries it as a box floor does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/mesh_collider.h"
#include "platform/vehicles/car_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using vehicle_test::DrivingWorld;

enum class Ground { Boxes, Mesh, MeshWoundInwards };

const char* name_of(Ground g) {
    return g == Ground::Boxes ? "boxes" : g == Ground::Mesh ? "mesh" : "mesh wound inwards";
}

// The engine winds a mesh's triangles clockwise seen from outside; a mesh from elsewhere may come
// wound the other way.
std::vector<int> wound(std::vector<int> triangles, Ground g) {
    if (g == Ground::MeshWoundInwards)
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            std::swap(triangles[i + 1], triangles[i + 2]);
    return triangles;
}

struct RampShape {
    const char* name;
    Vec3 size;       // width, height, length of a wedge rising towards +z
    int slope_grid;  // the slope as a grid of n x n quads, seams running across it and up it
};

// A wedge centred on `centre`, as the art kit's ramp is laid out. Built of boxes, it is a slab
// whose top face is the wedge's slope.
void make_ramp(DrivingWorld& w, const RampShape& shape, const Vec3& centre, Ground g) {
    const Vec3 half = shape.size * 0.5f;
    GameObject& ramp = w.world.create_object("ramp");
    if (g == Ground::Boxes) {
        const float pitch = std::atan2(shape.size.y, shape.size.z);
        const float thickness = 0.5f;
        const Vec3 up(0, std::cos(pitch), -std::sin(pitch));
        ramp.transform().set_position(centre - up * (thickness / 2));
        ramp.transform().set_euler_angles(Vec3(-glm::degrees(pitch), 0, 0));
        ramp.add_component<platform::BoxCollider>().size =
            Vec3(shape.size.x, thickness, std::hypot(shape.size.y, shape.size.z));
        return;
    }
    ramp.transform().set_position(centre);
    const int n = shape.slope_grid;
    std::vector<Vec3> v;
    std::vector<int> t;
    // The slope: a grid of (n + 1) x (n + 1) points from the low edge to the crest.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float across = static_cast<float>(i) / n, along = static_cast<float>(j) / n;
            v.push_back(Vec3(-half.x + 2 * half.x * across, -half.y + 2 * half.y * along,
                             -half.z + 2 * half.z * along));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    // Back, underside and the two sides, from the slope's four corners and the back's foot.
    const int low_l = 0, low_r = n, crest_l = n * (n + 1), crest_r = crest_l + n;
    const int foot_l = static_cast<int>(v.size()), foot_r = foot_l + 1;
    v.push_back(Vec3(-half.x, -half.y, half.z));
    v.push_back(Vec3(half.x, -half.y, half.z));
    t.insert(t.end(), {foot_l, crest_r, crest_l, foot_l, foot_r, crest_r,  // back
                       low_l, low_r, foot_r, low_l, foot_r, foot_l,        // underside
                       low_l, foot_l, crest_l, low_r, crest_r, foot_r});   // sides
    ramp.add_component<platform::MeshCollider>().set_mesh(v, wound(t, g));
}

GameObject& make_car(DrivingWorld& w) {
    GameObject& car = w.make_body("car", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    car.add_component<platform::CarController>();
    return car;
}

struct RampRide {
    float worst_heading = 0;  // degrees either way, from the start to past the landing
    float crest_height = 0;   // of the car's centre as it passes the ramp's top edge
    float crest_speed = 0;    // m/s
    float highest = 0;        // metres, the top of the jump
    float aside = 0;          // metres off the line it was driven on, landed, 100 m past the crest
};

// A car at full throttle from rest, 60 m before the ramp's foot: at about 30 m/s at the ramp, it
// bottoms out on the slope, and jumps off its top.
RampRide ride_over(const RampShape& shape, Ground g) {
    DrivingWorld w;
    const float foot = 60;
    const Vec3 centre(0, shape.size.y / 2, foot + shape.size.z / 2);
    make_ramp(w, shape, centre, g);
    GameObject& car = make_car(w);
    w.run(1);
    car.get_component<platform::CarController>()->move(0, 1, 0, 0);
    RampRide ride;
    const float crest = foot + shape.size.z;
    bool past_crest = false;
    for (int step = 0; step < 500 && car.transform().position().z < crest + 100; ++step) {
        w.run(vehicle_test::kStepFrame);
        const Vec3 p = car.transform().position();
        ride.worst_heading = std::max(ride.worst_heading, std::fabs(vehicle_test::heading(car)));
        ride.highest = std::max(ride.highest, p.y);
        if (!past_crest && p.z >= crest) {
            past_crest = true;
            ride.crest_height = p.y;
            ride.crest_speed = car.get_component<platform::CarController>()->speed();
        }
        ride.aside = p.x;
    }
    EXPECT_TRUE(past_crest) << name_of(g) << ": the car never reached the ramp's top";
    return ride;
}

TEST(MeshGround, ACarTakesAMeshRampAtSpeedStraightAndJumpsAsOffABoxRamp) {
    for (const RampShape& shape : {RampShape{"kicker, 14 degrees", {8, 3, 12}, 1},
                                   RampShape{"long kicker, 9.5 degrees", {10, 2.5f, 15}, 1},
                                   RampShape{"kicker of a 4 x 4 grid", {8, 3, 12}, 4}}) {
        const RampRide boxes = ride_over(shape, Ground::Boxes);
        for (Ground g : {Ground::Mesh, Ground::MeshWoundInwards}) {
            SCOPED_TRACE(std::string(shape.name) + " of " + name_of(g));
            const RampRide mesh = ride_over(shape, g);
            EXPECT_LT(mesh.worst_heading, 3);
            EXPECT_NEAR(mesh.aside, boxes.aside, 1.5f);  // under a degree off its line
            EXPECT_NEAR(mesh.crest_height, boxes.crest_height, 0.15f);
            EXPECT_NEAR(mesh.crest_speed, boxes.crest_speed, 1);
            EXPECT_NEAR(mesh.highest, boxes.highest, 0.1f * (boxes.highest - shape.size.y) + 0.3f);
        }
    }
}

// A floor of two triangles, 400 m square, its seam running corner to corner through the origin.
void mesh_floor(DrivingWorld& w, Ground g) {
    if (g == Ground::Boxes) return;
    w.floor.set_active(false);
    GameObject& floor = w.world.create_object("mesh floor");
    floor.add_component<platform::MeshCollider>().set_mesh(
        {Vec3(-200, 0, -200), Vec3(200, 0, -200), Vec3(200, 0, 200), Vec3(-200, 0, 200)},
        wound({0, 2, 1, 0, 3, 2}, g));
}

struct FloorRide {
    Vec3 rest;    // settled on its springs
    Vec3 driven;  // after five seconds at full throttle, over the seam at about 30 m/s
    float driven_heading = 0;
    Vec3 turned;  // after two more seconds at full right lock
    float turned_heading = 0;
    Vec3 dropped;  // three seconds after a drop from 10 m at 20 m/s, landing on the seam
    float dropped_heading = 0;
};

FloorRide ride_on(Ground g) {
    FloorRide r;
    {
        DrivingWorld w;
        mesh_floor(w, g);
        GameObject& car = make_car(w);
        car.transform().set_position(Vec3(0, 0.75f, -80));
        auto& pedals = *car.get_component<platform::CarController>();
        w.run(1);
        r.rest = car.transform().position();
        pedals.move(0, 1, 0, 0);
        w.run(5);
        r.driven = car.transform().position();
        r.driven_heading = vehicle_test::heading(car);
        pedals.move(1, 1, 0, 0);
        w.run(2);
        r.turned = car.transform().position();
        r.turned_heading = vehicle_test::heading(car);
    }
    {
        DrivingWorld w;
        mesh_floor(w, g);
        GameObject& car = make_car(w);
        car.transform().set_position(Vec3(0, 10, -27.5f));
        car.get_component<platform::Rigidbody>()->set_velocity(Vec3(0, 0, 20));
        w.run(3);
        r.dropped = car.transform().position();
        r.dropped_heading = vehicle_test::heading(car);
    }
    return r;
}

TEST(MeshGround, AFloorOfTwoTrianglesCarriesACarAsABoxFloorDoes) {
    const FloorRide boxes = ride_on(Ground::Boxes);
    for (Ground g : {Ground::Mesh, Ground::MeshWoundInwards}) {
        SCOPED_TRACE(name_of(g));
        const FloorRide mesh = ride_on(g);
        EXPECT_NEAR(mesh.rest.y, boxes.rest.y, 0.01f);
        EXPECT_LT(glm::distance(mesh.driven, boxes.driven), 0.1f);
        EXPECT_NEAR(mesh.driven_heading, boxes.driven_heading, 1);
        EXPECT_LT(glm::distance(mesh.turned, boxes.turned), 0.2f);
        EXPECT_NEAR(mesh.turned_heading, boxes.turned_heading, 1);
        EXPECT_LT(glm::distance(mesh.dropped, boxes.dropped), 1);
        EXPECT_NEAR(mesh.dropped_heading, boxes.dropped_heading, 1);
    }
}

}  // namespace
