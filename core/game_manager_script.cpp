#include "core/game_manager_script.h"

#include "core/clock_text.h"
#include "core/ui_controller.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/util/number_text.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_chase_camera.h"
#include "platform/vehicles/smooth_follow.h"
#include "platform/world.h"
#include "vehicles/vehicle_collision.h"

namespace game {

namespace {

constexpr std::string_view kTimerTickName = "TimerTick";

// An unset object, or one without a Button, is skipped, so levels without a reset button need no
// special case.
void set_interactable(const GameManagerScript::ObjectRef& object, bool on) {
    if (!object) return;
    if (auto* button = object->get_component<platform::Button>()) button->interactable = on;
}

}  // namespace

TOLVANEER_DESCRIBE(GameManagerScript, "GameManagerScript") {
    d.field("UIController", &GameManagerScript::UIController)
        .field("Canvas", &GameManagerScript::Canvas)
        .field("ShowCam", &GameManagerScript::ShowCam)
        .field("timeLowSoundStarted", &GameManagerScript::timeLowSoundStarted)
        .field("timerTickSound", &GameManagerScript::timerTickSound)
        .field("explode", &GameManagerScript::explode)
        .field("explosion", &GameManagerScript::explosion)
        .field("exploded", &GameManagerScript::exploded)
        .field("timerText", &GameManagerScript::timerText)
        .field("Level_clockTime", &GameManagerScript::Level_clockTime)
        .field("allowTimer", &GameManagerScript::allowTimer)
        .field("ResetB", &GameManagerScript::ResetB)
        .field("Vehicle", &GameManagerScript::Vehicle)
        .field("CurrentBike", &GameManagerScript::CurrentBike)
        .field("Pickups", &GameManagerScript::Pickups)
        .field("Vehicles", &GameManagerScript::Vehicles)
        .field("bikecamera", &GameManagerScript::bikecamera)
        .field("TruckCamera", &GameManagerScript::TruckCamera)
        .field("carcamera", &GameManagerScript::carcamera)
        .field("currentPickup", &GameManagerScript::currentPickup)
        .field("BikeControls", &GameManagerScript::BikeControls)
        .field("CarControls", &GameManagerScript::CarControls)
        .field("FlightControls", &GameManagerScript::FlightControls)
        .field("radarCam", &GameManagerScript::radarCam)
        .field("Ltype", &GameManagerScript::Ltype)
        .field("Total_Enemies", &GameManagerScript::Total_Enemies)
        .field("EnemiesKilled", &GameManagerScript::EnemiesKilled)
        .field("carControllerCamera", &GameManagerScript::carControllerCamera)
        .field("CameraActive", &GameManagerScript::CameraActive)
        .field("CineCamera", &GameManagerScript::CineCamera)
        .field("ended", &GameManagerScript::ended)
        .routine("LevelComplete", &GameManagerScript::LevelComplete)
        .routine("LevelFailed", &GameManagerScript::LevelFailed)
        .routine("LevelCompleteDirect", &GameManagerScript::LevelCompleteDirect)
        .routine("ZoomCamera", &GameManagerScript::ZoomCamera)
        .routine("ResetCar", &GameManagerScript::ResetCar)
        .routine("StartDelayTovik", &GameManagerScript::StartDelayTovik)
        .routine("EndDelayTovik", &GameManagerScript::EndDelayTovik)
        .operation("IncreamentEnemies", &GameManagerScript::IncreamentEnemies)
        .operation("LevelTimer", &GameManagerScript::LevelTimer)
        .operation("UpdateTime", &GameManagerScript::UpdateTime)
        .operation("ResetZoom", &GameManagerScript::ResetZoom)
        .operation("RCar", &GameManagerScript::RCar)
        .operation("Active2ndcamera", &GameManagerScript::Active2ndcamera)
        .operation("bikeaccelForward", &GameManagerScript::bikeaccelForward)
        .operation("bikeaccelRewarse", &GameManagerScript::bikeaccelRewarse)
        .operation("BikeSteer", &GameManagerScript::BikeSteer)
        .operation("BikeHandBrake", &GameManagerScript::BikeHandBrake)
        .operation("BikeShift", &GameManagerScript::BikeShift);
}

// Looked up afresh on each use; null when the reference is unset or its object lacks the
// component, so callers test the result.
game::UIController* GameManagerScript::screen() const {
    return UIController ? UIController->get_component<game::UIController>() : nullptr;
}

void GameManagerScript::on_enable() { choose_vehicle(); }

// Stunt levels index Vehicles with CurrentCar_active and activate the result. Other levels only
// read the kind of Vehicles[0] to fill either CurrentBike or Vehicle.
void GameManagerScript::choose_vehicle() {
    if (Ltype == LevelType::Stunt) {
        const int count = static_cast<int>(Vehicles.size());
        int chosen = CurrentCar_active;
        // With 3 vehicles, an index of 5 or -1 is logged and becomes 0; an empty list leaves
        // Vehicle as authored.
        if (chosen < 0 || chosen >= count) {
            // A level with fewer vehicles than the showroom: drive its first one.
            world().log().error("CurrentCar_active " + platform::to_text(chosen) + " is not one of the level's " +
                                platform::to_text(count) + " vehicles" +
                                (count > 0 ? "; using Vehicles[0]" : "; no vehicle to activate"));
            if (count == 0) return;
            chosen = 0;
        }
        Vehicle = Vehicles[chosen];
        show(Vehicle, true);
        drive_chosen_vehicle();
        return;
    }
    // On Transport levels the first vehicle is active as authored; only its kind matters here.
    if (Vehicles.empty() || !Vehicles[0]) return;
    const auto* collision = Vehicles[0]->get_component<VehicleCollision>();
    if (!collision) return;
    switch (collision->mycar) {
        case VehicleType::Bike:
            CurrentBike = Vehicles[0]->get_component<platform::BikeController>();
            break;
        case VehicleType::Car:
            Vehicle = Vehicles[0];
            break;
        // A heavy truck leaves both Vehicle and CurrentBike as they were authored.
        case VehicleType::HeavyTruck:
            break;
    }
}

void GameManagerScript::drive_chosen_vehicle() {
    // One stunt scene serves every showroom vehicle: the chase camera follows the chosen one, a
    // motorbike takes the bike controls, the cars and the truck the pedals, and a vehicle of
    // neither kind (the plane) the flight controls.
    if (carControllerCamera) carControllerCamera->target = Vehicle;
    if (!Vehicle) return;
    const auto* collision = Vehicle->get_component<VehicleCollision>();
    const bool bike = collision && collision->mycar == VehicleType::Bike;
    if (bike) CurrentBike = Vehicle->get_component<platform::BikeController>();
    show(BikeControls, bike);
    show(CarControls, collision && !bike);
    show(FlightControls, !collision);
}

void GameManagerScript::start() { timeLowSoundStarted = false; }

void GameManagerScript::update() {
    if (!allowTimer) return;
    LevelTimer();
    // The limit is 1, not 0, because the clock text cuts off fractions: at 0.98 s the player
    // already reads 00:00. LevelTimer has refreshed the text by now, so the loss and the display
    // agree.
    if (Level_clockTime < 1) {
        if (explode && !exploded) {
            show(explosion, true);
            exploded = true;
        }
        fail_level(LevelLoss::TimeUp);
        show(timerTickSound, false);
        // Keeps this branch from running again next frame, even when fail_level returned early
        // because the level had already ended.
        allowTimer = false;
    }
}

void GameManagerScript::LevelTimer() {
    // Scaled time: a paused or not yet started level keeps its clock.
    if (Level_clockTime > 0) Level_clockTime -= static_cast<float>(world().time().delta);
    const int left = whole_seconds(Level_clockTime);
    // Only the last minute counts: 22 s left gives 0 and 22 and matches, while 82 s gives 1 and 22
    // and does not. The test holds for many frames in a row, so the flag makes the warning fire
    // once.
    if (left / 60 == 0 && left % 60 == kLowTimeSecond && !timeLowSoundStarted) {
        timeLowSoundStarted = true;
        show(timerTickSound, true);
        if (auto* s = screen()) show(s->extraTime, true);
    }
    show_clock();
}

// Adds tm to the clock and withdraws the low-time warning. With 20 s left, adding 30 gives 50 s,
// and the warning starts again on the way down.
void GameManagerScript::UpdateTime(float tm) {
    Level_clockTime += tm;
    show_clock();
    // Re-arms the warning for the next time the clock passes 00:22.
    timeLowSoundStarted = false;
    show(timerTickSound, false);
    if (auto* s = screen()) show(s->extraTime, false);
}

void GameManagerScript::show_clock() {
    if (timerText) timerText->text = clock_text(Level_clockTime);
}

// These three are plain functions that hand back end_level's coroutine; they differ only in the
// outcome and the delay.
platform::Routine GameManagerScript::LevelComplete() { return end_level(Ending::Won, kEndingDelay); }
platform::Routine GameManagerScript::LevelFailed() { return end_level(Ending::Lost, kEndingDelay); }
platform::Routine GameManagerScript::LevelCompleteDirect(float tm) { return end_level(Ending::Won, tm); }

void GameManagerScript::fail_level(LevelLoss why) {
    if (ended) return;
    // Stored before the routine starts, since end_level reads it after its delay. The test above
    // keeps a late failure from replacing the reason once the level has ended.
    loss_ = why;
    start_routine(&GameManagerScript::LevelFailed);
}

platform::Routine GameManagerScript::end_level(Ending ending, double delay) {
    // Only the first ending of a level counts; nothing clears `ended` but a reload.
    if (ended) co_return;
    allowTimer = false;
    // Set ahead of the wait, so a win and a loss that come within the same delay cannot both reach
    // the screen.
    ended = true;
    co_await platform::wait_seconds(delay);
    if (auto* s = screen()) {
        if (ending == Ending::Won) {
            s->LevelComlete();
        } else {
            // Empty when LevelFailed was started directly instead of through fail_level; the
            // failure screen then opens without a reason.
            if (loss_) s->show_loss(*loss_);
            s->LevelFailed();
        }
    }
    if (platform::GameObject* tick = world().find(kTimerTickName)) tick->set_active(false);
}

void GameManagerScript::IncreamentEnemies() {
    ++EnemiesKilled;
    // Equality: kills beyond the target do not end the level again. A level already won or lost
    // only counts its last enemy: no cut to the cinematic camera, no second ending.
    if (EnemiesKilled != Total_Enemies || ended) return;
    debug_log("CallComplete");
    if (CameraActive) {
        if (CineCamera)
            if (auto* camera = CineCamera->get_component<platform::Camera>()) camera->set_enabled(true);
        if (carControllerCamera) carControllerCamera->cameraMode = platform::CarCameraMode::Cinematic;
    }
    start_routine(&GameManagerScript::LevelCompleteDirect, kLastEnemyDelay);
}

// Moves the chase camera back by kZoomStep every 0.02 s until it reaches kZoomedDistance, then
// leaves ResetZoom to end the zoom a second later. A camera already that far away skips straight
// to the reset.
platform::Routine GameManagerScript::ZoomCamera() {
    if (!carControllerCamera) co_return;
    float d = carControllerCamera->thirdPersonDistance;
    while (d < kZoomedDistance) {
        debug_log("value: " + platform::to_text(d));
        d += kZoomStep;
        // Tested again on each pass because the camera may have gone away during the wait.
        if (!carControllerCamera) co_return;
        carControllerCamera->thirdPersonDistance = d;
        co_await platform::wait_seconds(0.02);
    }
    invoke("ResetZoom", 1);
}

void GameManagerScript::ResetZoom() {
    // Returns to a fixed distance, not to the one the zoom started from.
    if (carControllerCamera) carControllerCamera->thirdPersonDistance = kNormalDistance;
}

void GameManagerScript::RCar() { start_routine(&GameManagerScript::ResetCar); }

void GameManagerScript::right_vehicle(platform::GameObject& vehicle) {
    platform::Transform& t = vehicle.transform();
    t.translate(platform::Vec3(0, 1, 0));
    // Keeps the heading and drops pitch and roll: angles of (20, 90, 40) become (0, 90, 0).
    t.set_euler_angles(platform::Vec3(0, t.euler_angles().y, 0));
    if (auto* body = vehicle.get_component<platform::Rigidbody>()) {
        // Without this the body would carry its old motion and spin into the new pose.
        body->set_velocity(platform::Vec3(0));
        body->set_angular_velocity(platform::Vec3(0));
    }
}

platform::Routine GameManagerScript::ResetCar() {
    // The button stays dead for the wait, so presses in between do nothing.
    set_interactable(ResetB, false);
    if (Vehicle) right_vehicle(*Vehicle);
    co_await platform::wait_seconds(kResetCarWait);
    // Runs even when there was no vehicle to right, so the button comes back either way.
    set_interactable(ResetB, true);
}

// Starts a chain of two routines: the shot begins after 1 s and ends 4 s later, about 5 s after
// this call.
void GameManagerScript::Active2ndcamera() { start_routine(&GameManagerScript::StartDelayTovik); }

platform::Routine GameManagerScript::StartDelayTovik() {
    co_await platform::wait_seconds(1);
    // Only the camera's object is switched off; the reference stays, and EndDelayTovik uses it to
    // switch the camera on again.
    if (carControllerCamera) carControllerCamera->game_object().set_active(false);
    show(ShowCam, true);
    if (auto* s = screen()) show(s->InGameUI, false);
    start_routine(&GameManagerScript::EndDelayTovik);
}

platform::Routine GameManagerScript::EndDelayTovik() {
    co_await platform::wait_seconds(4);
    // Undoes each change StartDelayTovik made: the in-game UI, the chase camera and the show
    // camera.
    if (auto* s = screen()) show(s->InGameUI, true);
    if (carControllerCamera) carControllerCamera->game_object().set_active(true);
    show(ShowCam, false);
}

// The motorbike controls are only shown while a motorbike is the active vehicle.
void GameManagerScript::bikeaccelForward(float ac) {
    // With no motorbike chosen the input is dropped, here and in the four methods below.
    if (CurrentBike) CurrentBike->throttle = ac;
}
void GameManagerScript::bikeaccelRewarse(float ac) {
    // Throttle and reverse are separate values; writing one leaves the other as it was.
    if (CurrentBike) CurrentBike->reverse = ac;
}
void GameManagerScript::BikeSteer(float amount) {
    if (CurrentBike) CurrentBike->steer = amount;
}
void GameManagerScript::BikeHandBrake(bool HBrakeing) {
    if (CurrentBike) CurrentBike->brake = HBrakeing;
}
void GameManagerScript::BikeShift(bool Shifting) {
    if (CurrentBike) CurrentBike->shift = Shifting;
}

}  // namespace game
