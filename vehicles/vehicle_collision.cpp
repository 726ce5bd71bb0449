#include "vehicles/vehicle_collision.h"

#include <string>

#include "core/game_manager_script.h"
#include "platform/game_object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/driven_vehicle.h"
#include "platform/vehicles/mobile_input_reader.h"
#include "platform/vehicles/navigation_agent.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/smooth_follow.h"
#include "platform/world.h"
#include "vehicles/followplane.h"
#include "vehicles/look_at.h"

namespace game {

namespace {

// Drag that holds a handed-over vehicle where it stopped.
constexpr float kParkedDrag = 1000;
// The hit-point bar is full at 200 hit points.
constexpr float kBarPerHitPoint = 0.5f / 100;

// Switches the whole object that carries the component, and ignores a null component.
void show_object_of(platform::Component* component, bool on) {
    if (component) component->game_object().set_active(on);
}

// Every person of a level can be run over: it falls, stops walking and no longer blocks.
void knock_down(platform::GameObject& person) {
    // Each part is optional, so a person without an animator, agent or capsule still gets the
    // other changes.
    if (auto* animator = person.get_component<platform::Animator>()) animator->set_bool("Dead", true);
    if (auto* agent = person.get_component<platform::NavigationAgent>()) agent->speed = 0;
    if (auto* capsule = person.get_component<platform::CapsuleCollider>()) capsule->set_enabled(false);
}

// What was hit: the body's object when the collider belongs to one, as the tagged object of a
// vehicle or a person often carries its colliders on children.
platform::GameObject& struck_object(const platform::Collision& collision) {
    return collision.rigidbody ? collision.rigidbody->game_object() : collision.game_object;
}

// A Target zone can lead to a hand-over and a CompleteTag zone ends the level; both pause the
// countdown.
bool is_zone(const platform::GameObject& o) { return o.compare_tag("Target") || o.compare_tag("CompleteTag"); }

}  // namespace

// The two private fields are left out, as they hold only working state between physics steps.
TOLVANEER_DESCRIBE(VehicleCollision, "VehicleCollision") {
    d.field("gameManager", &VehicleCollision::gameManager)
        .field("HP", &VehicleCollision::HP)
        .field("target2", &VehicleCollision::target2)
        .field("OnTrg", &VehicleCollision::OnTrg)
        .field("arrow", &VehicleCollision::arrow)
        .field("parkingSplash", &VehicleCollision::parkingSplash)
        .field("totalledSplash", &VehicleCollision::totalledSplash)
        .field("HPText", &VehicleCollision::HPText)
        .field("fuelbar", &VehicleCollision::fuelbar)
        .field("Endtrigger", &VehicleCollision::Endtrigger)
        .field("FollowP1", &VehicleCollision::FollowP1)
        .field("FollowP2", &VehicleCollision::FollowP2)
        .field("FollowP3", &VehicleCollision::FollowP3)
        .field("target", &VehicleCollision::target)
        .field("mycar", &VehicleCollision::mycar)
        .field("killedpanel", &VehicleCollision::killedpanel)
        .field("applydamage", &VehicleCollision::applydamage)
        .field("trigcompleted", &VehicleCollision::trigcompleted);
}

platform::Rigidbody* VehicleCollision::body() const { return get_component<platform::Rigidbody>(); }

float VehicleCollision::current_speed() const {
    // The whole velocity counts, its vertical part included. Without a body the speed is 0, which
    // passes as parked and is too slow for damage.
    const platform::Rigidbody* rb = body();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}

// A vehicle that drives into a wall at 6 m/s and stops dead is still judged by the 6 kept here.
void VehicleCollision::fixed_update() { speed_before_step_ = current_speed(); }

void VehicleCollision::on_collision_enter(const platform::Collision& collision) {
    // Each rule stands on its own: running a customer over both costs hit points and fails.
    platform::GameObject& other = struck_object(collision);
    const float speed = speed_before_step_;
    if (!other.compare_tag("Trailer") && applydamage && speed > kDamageSpeed) take_damage();
    if (other.compare_tag("soldier") && speed > kKnockDownSpeed) knock_down(other);
    if (other.compare_tag("Customer") && speed > kKnockDownSpeed) {
        knock_down(other);
        // Once the level is won or lost, running a customer over says nothing on screen: the
        // ending already decided stands with its own reason.
        if (!level_decided()) {
            show(killedpanel, true);
            fail_level(LevelLoss::RanOverCustomer);
        }
    }
}

void VehicleCollision::take_damage() {
    HP -= kCollisionDamage;
    show_hit_points();
    if (fuelbar) fuelbar->set_fill_amount(static_cast<float>(HP) * kBarPerHitPoint);
    if (HP <= 0) {
        HP = 0;
        show_hit_points();
        // A wreck is driven no further, whatever drives it, and whether or not the level was
        // already decided. Only a level that counts these hit points makes one: the takedown
        // level leaves them to no manager and keeps the player's health in HealthScript.
        if (gameManager) platform::DrivenVehicle::on(game_object()).switch_off();
        if (!level_decided()) {
            show(totalledSplash, true);
            fail_level(LevelLoss::Totalled);
        }
    }
}

void VehicleCollision::show_hit_points() {
    if (HPText) HPText->text = "HP: " + platform::to_text(HP);
}

void VehicleCollision::start_ending(const char* sequence) {
    // The manager acts on the first ending of the level only.
    if (gameManager) gameManager->start_routine(sequence);
}

void VehicleCollision::fail_level(LevelLoss why) {
    if (gameManager) gameManager->fail_level(why);
}

void VehicleCollision::on_trigger_enter(platform::Collider& other_collider) {
    platform::GameObject& other = other_collider.game_object();
    if (other.compare_tag("Water")) fail_level(LevelLoss::InWater);
    // The countdown pauses while the vehicle is inside a zone.
    if (is_zone(other) && gameManager) gameManager->allowTimer = false;
    if (other.compare_tag("endtrigger")) show(Endtrigger, false);
    // The route points are not enforced in order.
    if (other.compare_tag("point1")) {
        // Each point hides its own marker and shows the next: FollowP1, FollowP2, FollowP3, then
        // target. Entering point3 first shows target at once and leaves the earlier markers as
        // they are.
        show(FollowP1, false);
        show(FollowP2, true);
        if (arrow) arrow->i = 1;
    }
    if (other.compare_tag("point2")) {
        show(FollowP2, false);
        show(FollowP3, true);
        if (arrow) arrow->i = 2;
    }
    if (other.compare_tag("point3")) {
        show(FollowP3, false);
        show(target, true);
        if (arrow) arrow->i = 3;
    }
}

void VehicleCollision::on_trigger_stay(platform::Collider& other_collider) {
    // A level won or lost stays so: its zones fill no gauge and hand over no vehicle.
    if (level_decided()) return;
    platform::GameObject& zone = other_collider.game_object();
    const float speed = current_speed();
    if (zone.compare_tag("Target") && speed < kParkingSpeed && !trigcompleted) {
        if (gauge_step()) complete_target(zone);
    }
    if (zone.compare_tag("CompleteTag") && speed < kParkingSpeed) {
        if (gauge_step()) {
            show(target2, false);
            start_ending("LevelComplete");
            set_gauge(0);
        }
    }
}

void VehicleCollision::on_trigger_exit(platform::Collider& other_collider) {
    set_gauge(0);
    // The clock an ending stopped stays stopped.
    if (is_zone(other_collider.game_object()) && gameManager && !level_decided())
        gameManager->allowTimer = true;
}

bool VehicleCollision::level_decided() const { return gameManager && gameManager->ended; }

bool VehicleCollision::gauge_step() {
    // The image itself holds the parking progress, so without one no zone can be completed.
    if (!parkingSplash) return false;
    const platform::Time& time = world().time();
    if (time.fixed_time == gauge_step_time_) return false;
    gauge_step_time_ = time.fixed_time;
    const float dt = static_cast<float>(time.fixed_delta);
    // A step of 0.02 s adds 0.25 * 0.02 = 0.005, so an empty gauge needs 200 such steps.
    parkingSplash->set_fill_amount(parkingSplash->fill_amount() + kGaugeRate * dt);
    return parkingSplash->fill_amount() == 1.0f;
}

void VehicleCollision::set_gauge(float fill) {
    if (parkingSplash) parkingSplash->set_fill_amount(fill);
}

// With Pickups at 1 and currentPickup at 0, the first vehicle hands over because 0 < 1. That
// raises currentPickup to 1, so the second vehicle's Target hands over nothing.
void VehicleCollision::complete_target(platform::GameObject& zone) {
    OnTrg.invoke();
    trigcompleted = true;
    if (!gameManager) return;
    // The countdown resumes here, without waiting for the vehicle to leave the zone.
    gameManager->allowTimer = true;
    // Without a further hand-over the gauge stays full until the vehicle leaves the zone.
    if (gameManager->currentPickup < gameManager->Pickups) hand_over(zone);
}

void VehicleCollision::hand_over(platform::GameObject& zone) {
    GameManagerScript& gm = *gameManager;
    const int next_index = gm.currentPickup + 1;
    // Checked before anything changes, so a refused hand-over leaves this vehicle in control. With
    // three vehicles, currentPickup 1 leads to index 2, while 2 would lead to 3 and is refused.
    if (next_index < 0 || next_index >= static_cast<int>(gm.Vehicles.size()) || !gm.Vehicles[next_index]) {
        world().log().error("VehicleCollision: [" + game_object().name() + "] no vehicle " +
                            platform::to_text(next_index) + " to hand over to");
        return;
    }
    gm.currentPickup = next_index;
    platform::GameObject& next = *gm.Vehicles[next_index];

    // The old vehicle is held by drag and cut off from the touch input, so it stays behind while
    // the next one is driven.
    if (auto* rb = body()) rb->drag = kParkedDrag;
    if (auto* reader = get_component<platform::MobileInputReader>()) reader->set_enabled(false);
    // The next vehicle may have been waiting with drag or without gravity; both are set for
    // driving before its object is activated.
    if (auto* rb = next.get_component<platform::Rigidbody>()) {
        rb->drag = 0;
        rb->useGravity = true;
    }
    next.set_active(true);

    zone.set_active(false);
    show(target2, true);
    if (gm.radarCam)
        if (auto* follower = gm.radarCam->get_component<followplane>()) follower->planeTarget = next;
    gm.Vehicle = next;

    // A next vehicle without its own VehicleCollision is treated as a car.
    const auto* next_collision = next.get_component<VehicleCollision>();
    const VehicleType next_kind = next_collision ? next_collision->mycar : VehicleType::Car;
    platform::BikeCamera* bike_camera = gm.bikecamera.get();
    platform::SmoothFollow* car_camera = gm.carcamera.get();
    // Each kind switches all three cameras and both control sets, so nothing from the previous
    // vehicle's kind stays on screen.
    if (next_kind == VehicleType::Bike) {
        auto* bike = next.get_component<platform::BikeController>();
        if (bike_camera) bike_camera->target = next;
        if (mycar == VehicleType::Bike)
            show_object_of(game_object().get_component_in_children<platform::RiderAnimation>(true), false);
        show_object_of(bike_camera, true);
        show_object_of(car_camera, false);
        // A relay that goes on from the truck to the bike leaves no truck camera over the bike's.
        show(gm.TruckCamera, false);
        if (bike_camera) bike_camera->bike = bike;
        if (bike) bike->set_enabled(true);
        show_object_of(next.get_component_in_children<platform::RiderAnimation>(true), true);
        gm.CurrentBike = bike;
        show(gm.BikeControls, true);
        show(gm.CarControls, false);
    } else {
        if (next_kind == VehicleType::HeavyTruck) {
            show(gm.TruckCamera, true);
            show_object_of(bike_camera, false);
            show_object_of(car_camera, false);
        } else {
            show_object_of(bike_camera, false);
            show_object_of(car_camera, true);
            show(gm.TruckCamera, false);
            if (car_camera) car_camera->target = next;
        }
        show(gm.BikeControls, false);
        show(gm.CarControls, true);
    }

    // Only the first entry is replaced; further targets of the guide are kept.
    if (auto* guide = world().find_object_of_type<LookAt>()) {
        if (guide->target.empty())
            guide->target.push_back(target2);
        else
            guide->target[0] = target2;
    }
    // Emptied so that a next vehicle using the same gauge image starts from zero.
    set_gauge(0);
    set_enabled(false);
}

}  // namespace game
