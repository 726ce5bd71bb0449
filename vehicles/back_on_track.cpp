/*
 * On each physics step, either records where the manager's vehicle stands or, when it is below
 * killHeight, moves it back to a recorded spot. Two spots are kept, and both belong to the
 * followed vehicle, so a change of vehicle resets them. start has to find the manager on the same
 * object, or the steps do nothing.
 */
#include "vehicles/back_on_track.h"

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr float kUpright = 0.8f;  // the up axis's height at least: standing, not on its side

// Standing on its wheels: every wheel of whichever vehicle package drives it on the ground, and
// the body upright.
bool on_its_wheels(const platform::GameObject& v) {
    // The height of the unit up axis is the cosine of the tilt, so 0.8 allows a lean of about 37
    // degrees.
    if (v.transform().up().y < kUpright) return false;
    if (const auto* c = v.get_component<platform::CarController>())
        return c->wheels().grounded_count() == static_cast<int>(c->wheels().wheels().size());
    if (const auto* c = v.get_component<platform::VehicleController>())
        return c->wheels().grounded_count() == static_cast<int>(c->wheels().wheels().size());
    if (const auto* c = v.get_component<platform::BikeController>())
        return c->wheels().grounded_count() == static_cast<int>(c->wheels().wheels().size());
    // A vehicle with none of these controllers never counts as standing, so its spot stays where
    // following began.
    return false;
}

}  // namespace

TOLVANEER_DESCRIBE(BackOnTrack, "BackOnTrack") { d.field("killHeight", &BackOnTrack::killHeight); }

void BackOnTrack::start() {
    manager_ = get_component<GameManagerScript>();
    if (!manager_)
        world().log().error("vehicles: [" + game_object().name() +
                            "] BackOnTrack needs the GameManagerScript on its object");
}

void BackOnTrack::fixed_update() {
    GameManagerScript* gm = manager_.get();
    platform::GameObject* vehicle = gm ? gm->Vehicle.get() : nullptr;
    if (!vehicle || !vehicle->active_in_hierarchy()) return;
    if (followed_.get() != vehicle) {  // the first step or a hand-over: it starts where it stands
        followed_ = vehicle;
        spot_ = vehicle->transform().position();
        older_spot_.reset();
        since_spot_ = 0;
    }
    if (vehicle->transform().position().y < killHeight)
        put_back(*vehicle);
    else
        remember(*vehicle, static_cast<float>(world().time().fixed_delta));
}

void BackOnTrack::remember(const platform::GameObject& vehicle, float dt) {
    since_spot_ += dt;
    // The timer keeps running while the wheels are off the ground, so after a long jump the first
    // step on all wheels records a spot at once.
    if (since_spot_ < kSpotInterval || !on_its_wheels(vehicle)) return;
    since_spot_ = 0;
    older_spot_ = spot_;
    spot_ = vehicle.transform().position();
}

void BackOnTrack::put_back(platform::GameObject& vehicle) {
    // spot_ is set by now, because fixed_update fills it when it begins to follow a vehicle; it
    // serves until a second spot exists.
    vehicle.transform().set_position(older_spot_ ? *older_spot_ : *spot_);
    GameManagerScript::right_vehicle(vehicle);
    since_spot_ = 0;
}

}  // namespace game
