/*
 * Passes driver input to the vehicle controller on the same object. The button handlers only store
 * pitch and steer; fixed_update sends them on each physics step together with the named axes,
 * while update reports gear-shift presses. Both do nothing unless start has found a controller.
 */
#include "vehicles/basic_input.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/type_info.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(BasicInput, "BasicInput") {
    d.field("vp", &BasicInput::vp)
        .field("accelAxis", &BasicInput::accelAxis)
        .field("brakeAxis", &BasicInput::brakeAxis)
        .field("steerAxis", &BasicInput::steerAxis)
        .field("ebrakeAxis", &BasicInput::ebrakeAxis)
        .field("boostButton", &BasicInput::boostButton)
        .field("upshiftButton", &BasicInput::upshiftButton)
        .field("downshiftButton", &BasicInput::downshiftButton)
        .field("pitchAxis", &BasicInput::pitchAxis)
        .field("yawAxis", &BasicInput::yawAxis)
        .field("rollAxis", &BasicInput::rollAxis)
        .field("pitch", &BasicInput::pitch)
        .field("steer", &BasicInput::steer)
        .operation("AccelDown", &BasicInput::AccelDown)
        .operation("BrakeDown", &BasicInput::BrakeDown)
        .operation("PitchUp", &BasicInput::PitchUp)
        .operation("RightDown", &BasicInput::RightDown)
        .operation("LeftDown", &BasicInput::LeftDown)
        .operation("SteerUp", &BasicInput::SteerUp);
}

// The pedals write pitch; acceleration and braking come from accelAxis and brakeAxis.
void BasicInput::AccelDown() { pitch = 1; }
void BasicInput::BrakeDown() { pitch = -1; }
// Shared by both pedals: the last event wins, so a release gives 0 whichever pedal was pressed.
void BasicInput::PitchUp() { pitch = 0; }
void BasicInput::RightDown() { steer = 1; }
// Left steers left: the same value as the right button would turn both ways to the right.
void BasicInput::LeftDown() { steer = -1; }
void BasicInput::SteerUp() { steer = 0; }

void BasicInput::start() {
    // Authored values of pitch and steer are dropped, so driving begins as if no button were held.
    pitch = 0;
    steer = 0;
    vp = get_component<platform::VehicleController>();
}

void BasicInput::update() {
    if (!vp) return;
    const platform::Input& input = world().system<platform::Input>();
    // A button counts as just pressed for one frame, and a frame may hold no physics step or
    // several, so presses are read here rather than in fixed_update.
    if (!upshiftButton.empty() && input.get_button_down(upshiftButton)) vp->press_upshift();
    if (!downshiftButton.empty() && input.get_button_down(downshiftButton)) vp->press_downshift();
}

void BasicInput::fixed_update() {
    if (!vp) return;
    const platform::Input& input = world().system<platform::Input>();
    platform::VehicleController& c = *vp;
    // Sent first so that the buttons work with no axis named; a named steering or pitch axis
    // replaces the value below with the sum.
    c.set_pitch_input(pitch);
    c.set_steer_input(steer);
    // An empty name skips the setter, which leaves the controller's value as it was rather than
    // setting it to 0.
    if (!accelAxis.empty()) c.set_accelerate_input(input.get_axis(accelAxis));
    if (!brakeAxis.empty()) c.set_brake_input(input.get_axis(brakeAxis));
    // The steering and pitch axes add the keys and sticks to the on-screen buttons.
    if (!steerAxis.empty())
        c.set_steer_input(std::clamp(steer + input.get_axis(steerAxis), -1.0f, 1.0f));
    if (!ebrakeAxis.empty()) c.set_ebrake_input(input.get_axis(ebrakeAxis));
    if (!boostButton.empty()) c.set_boost_button(input.get_button(boostButton));
    // Button 1 with axis 0.5 makes 1.5 and is held to 1; button 1 with axis -1 cancels to 0.
    if (!pitchAxis.empty())
        c.set_pitch_input(std::clamp(pitch + input.get_axis(pitchAxis), -1.0f, 1.0f));
    if (!yawAxis.empty()) c.set_yaw_input(input.get_axis(yawAxis));
    if (!rollAxis.empty()) c.set_roll_input(input.get_axis(rollAxis));
    // The shift names are read as axes too, for the amount held, apart from the single press that
    // update reports.
    if (!upshiftButton.empty()) c.set_upshift_hold(input.get_axis(upshiftButton));
    if (!downshiftButton.empty()) c.set_downshift_hold(input.get_axis(downshiftButton));
}

}  // namespace game
