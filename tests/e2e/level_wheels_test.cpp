// Every drivable vehicle of the levels carries a wheel model for each of its ray-cast wheels, and
// those models turn with its controller: they steer with the front wheels and roll as it drives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_ai_driver.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/raycast_wheels.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/wheel_visual.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// A vehicle's controller seen through what every kind has: its wheels and its inputs.
struct Driven {
    GameObject* object = nullptr;
    const platform::RaycastWheels* wheels = nullptr;
    std::function<void(float accel, float steer)> drive;
};

Driven driven(GameObject& o) {
    if (auto* c = o.get_component<platform::CarController>())
        return {&o, &c->wheels(), [c](float a, float s) { c->move(s, a, 0, 0); }};
    if (auto* b = o.get_component<platform::BikeController>())
        return {&o, &b->wheels(), [b](float a, float s) { b->throttle = a, b->steer = s; }};
    if (auto* v = o.get_component<platform::VehicleController>())
        return {&o, &v->wheels(),
                [v](float a, float s) { v->set_accelerate_input(a), v->set_steer_input(s); }};
    return {};
}

// The wheel model's turn relative to its vehicle.
Quat on_body(const GameObject& wheel, const GameObject& body) {
    return glm::inverse(body.transform().rotation()) * wheel.transform().rotation();
}

TEST(LevelVehicles, EveryVehiclesWheelModelsTurnWithItsController) {
    int vehicles = 0, moving = 0;
    for (const char* scene : {"1", "2", "3", "4"}) {
        testing_support::JsonSceneWorld world(TOLVANEER_ASSET_DIR);
        world.load_scene(scene);
        world.step();
        ASSERT_EQ(world.active_scene_name(), scene) << testing::PrintToString(world.log().lines());
        world.set_time_scale(1);  // the start panel holds the level frozen
        std::vector<Driven> found;
        for (const auto& o : world.active_scene().objects())
            if (Driven d = driven(*o); d.object) found.push_back(d);
        for (Driven& d : found) {
            SCOPED_TRACE(std::string("scene ") + scene + ", " + d.object->name());
            d.object->set_active(true);
            world.step(5, 0.02);
            std::vector<platform::WheelVisual*> models;
            d.object->transform().game_object().get_components_in_children(models, true);
            ASSERT_EQ(models.size(), d.wheels->wheels().size())
                << "a wheel without a model, or a model too many";
            // The player's vehicles read the input axes; the others take their inputs directly,
            // from the test instead of their AI driver.
            if (auto* ai = d.object->get_component<platform::CarAiDriver>()) ai->set_enabled(false);
            world.system<platform::Input>().set_axis("Vertical", 1);
            world.system<platform::Input>().set_axis("Horizontal", 1);
            d.drive(1, 1);
            world.step(100, 0.02);
            // A vehicle the level holds back (one waiting for its hand-over) may not move; its
            // wheels must still show what its controller says.
            const auto* body = d.object->get_component<platform::Rigidbody>();
            const float speed =
                body ? glm::dot(body->velocity(), d.object->transform().forward()) : 0;
            for (const platform::WheelVisual* m : models) {
                const auto& state = d.wheels->wheels()[static_cast<std::size_t>(m->wheel)];
                if (speed > 2 && state.grounded) {
                    EXPECT_GT(state.spinRate, 20)
                        << "wheel " << m->wheel << " does not roll forward";
                }
                if (speed > 2 && state.front) {
                    EXPECT_GT(state.steerDegrees, 1)
                        << "front wheel " << m->wheel << " does not steer";
                }
                // The model shows exactly that: steered about the body's up axis, rolled about its
                // axle.
                const Quat shown = on_body(m->game_object(), *d.object);
                const Quat wanted =
                    glm::angleAxis(glm::radians(state.steerDegrees), Vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(state.spinDegrees), Vec3(1, 0, 0));
                EXPECT_GT(std::abs(glm::dot(shown, wanted)), 0.9999f)
                    << "wheel " << m->wheel << " shows another turn";
            }
            if (speed > 2) ++moving;
            d.drive(0, 0);
            world.system<platform::Input>().set_axis("Vertical", 0);
            world.system<platform::Input>().set_axis("Horizontal", 0);
            ++vehicles;
        }
    }
    EXPECT_GE(vehicles, 8);  // the four levels' cars, truck and plane, and level 4's three chasers
    EXPECT_GE(moving, 3);    // and the ones the level lets go did drive
}

}  // namespace
