// The level manager: the clock and its low-time warning, running out of time, the first ending
// wins, counting enemies, the vehicle choice, righting the vehicle, the takedown zoom, the camera
// cut and the forwarded motorbike controls.
#include <gtest/gtest.h>

#include "core/clock_text.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_chase_camera.h"
#include "tests/core/level_fixture.h"
#include "tests/support/named_case.h"
#include "vehicles/health_script.h"

namespace {

using core_testing::LevelOptions;
using core_testing::LevelTest;
using game::GameManagerScript;
using LevelType = game::GameManagerScript::LevelType;

struct ClockCase {
    float seconds;
    const char* shown;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.seconds << " s"; }
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, ShowsWholeMinutesAndSecondsLeft) { EXPECT_EQ(game::clock_text(GetParam().seconds), GetParam().shown); }

// Fractions are cut, not rounded: 22.99 shows 00:22 and 0.98 shows 00:00. Below zero the text
// stays at 00:00. Minutes do not roll over into hours, so 7500 s gives 125:00. A huge value stops
// at the largest signed 32-bit integer: 2147483647 = 35791394 * 60 + 7.
INSTANTIATE_TEST_SUITE_P(Values, ClockText,
                         ::testing::Values(ClockCase{90.4f, "01:30"}, ClockCase{65, "01:05"}, ClockCase{22.99f, "00:22"},
                                           ClockCase{82, "01:22"}, ClockCase{0.98f, "00:00"}, ClockCase{-0.3f, "00:00"},
                                           ClockCase{-75, "00:00"}, ClockCase{7500, "125:00"}, ClockCase{3e12f, "35791394:07"}));

// A level whose clock runs from the start, started by the player.
class LevelManager : public LevelTest {
protected:
    // The tutorial is switched off whatever the caller asked for. The level is loaded before
    // StartLevel, so the options have to be complete when they are passed in.
    void start(LevelOptions options = {}) {
        options.with_tutorial = false;
        load(options);
        level.ui->StartLevel();
    }
    GameManagerScript& gm() { return *level.gm; }
    void hide_warning() {
        level.timer_tick->set_active(false);
        level.extra_time->set_active(false);
    }
    // True when both objects are on, so a false result can still mean that one of them is showing;
    // a test that cares checks that one by itself.
    bool warning_on() { return active(level.timer_tick) && active(level.extra_time); }
};

TEST_F(LevelManager, TheFirstRunningFrameShowsTheAuthoredClock) {
    LevelOptions options;
    options.clock = 90.4f;
    start(options);
    world->step();
    EXPECT_EQ(level.timer_text->text, "01:30");
}

TEST_F(LevelManager, TheLowTimeWarningFiresOnceAt0022AndNotAt0122) {
    LevelOptions options;
    // 82.2 - 0.5 = 81.7, so the clock has passed from 01:22 to 01:21. The seconds read 22 there
    // too, which a test of the seconds alone would take for the warning's moment.
    options.clock = 82.2f;
    start(options);
    world->step_seconds(0.5);
    EXPECT_EQ(level.timer_text->text, "01:21");
    EXPECT_FALSE(warning_on());

    // Just above 23, so that a single frame carries the clock below it and the text turns to
    // 00:22.
    gm().Level_clockTime = 23.005f;
    world->step();
    EXPECT_EQ(level.timer_text->text, "00:22");
    EXPECT_TRUE(warning_on());
    EXPECT_TRUE(gm().timeLowSoundStarted);

    // Switched off by hand: it does not come back at 00:21.
    hide_warning();
    world->step_seconds(1.5);
    EXPECT_EQ(level.timer_text->text, "00:21");
    EXPECT_FALSE(warning_on());
}

TEST_F(LevelManager, ExtraTimeHidesTheWarningAndReArmsIt) {
    start();
    // 10.5 + 30 = 40.5, which still shows 00:40 after a frame's loss; 17.6 s later about 22.9 is
    // left, so the clock comes to 00:22 and the warning needs its flag cleared to fire.
    gm().Level_clockTime = 10.5f;
    world->step();
    gm().timeLowSoundStarted = true;  // as after the warning at 00:22
    level.timer_tick->set_active(true);
    level.extra_time->set_active(true);

    gm().UpdateTime(30);
    EXPECT_EQ(level.timer_text->text, "00:40");
    EXPECT_FALSE(warning_on());
    EXPECT_FALSE(active(level.timer_tick));
    EXPECT_FALSE(gm().timeLowSoundStarted);

    world->step_seconds(17.6);
    EXPECT_EQ(level.timer_text->text, "00:22");
    EXPECT_TRUE(warning_on());
}

TEST_F(LevelManager, RunningOutOfTimeFailsInTheFrameTheClockDropsBelowOneSecond) {
    LevelOptions options;
    options.explode = true;
    start(options);
    world->step();
    // Still above zero, but below one second the display reads 00:00, and that is the point where
    // the level is lost.
    gm().Level_clockTime = 0.98f;
    // Switched on first, or the check that the ending turns it off would prove nothing.
    level.timer_tick->set_active(true);
    world->step();

    EXPECT_EQ(level.timer_text->text, "00:00");
    EXPECT_TRUE(active(level.explosion));
    EXPECT_TRUE(gm().exploded);
    EXPECT_TRUE(gm().ended);
    EXPECT_FALSE(gm().allowTimer);
    EXPECT_FALSE(active(level.timer_tick));

    // The result panel comes 2 s of game time later.
    world->step_seconds(1.9);
    EXPECT_FALSE(active(level.failed_panel));
    world->step_seconds(0.15);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_EQ(level.fail_reason->text, "Time is up");
    EXPECT_EQ(coins(), 0);
}

TEST_F(LevelManager, WithoutExplodeRunningOutShowsNoExplosion) {
    start();
    gm().Level_clockTime = 0.5f;
    world->step();
    EXPECT_TRUE(gm().ended);
    EXPECT_FALSE(active(level.explosion));
}

TEST_F(LevelManager, AStoppedClockNeitherRunsNorExpires) {
    LevelOptions options;
    options.allow_timer = false;
    // Already below the losing limit of one second, so a running clock would end the level in the
    // first frame.
    options.clock = 0.5f;
    start(options);
    world->step_seconds(3);
    EXPECT_FALSE(gm().ended);
    EXPECT_FLOAT_EQ(gm().Level_clockTime, 0.5f);
}

TEST_F(LevelManager, OnlyTheFirstEndingCounts) {
    start();
    gm().start_routine("LevelFailed");
    world->step_seconds(0.5);
    gm().start_routine("LevelComplete");
    // The second ending was started 0.5 s in, and its 2 s would be over at 2.5 s; now, at 3.5 s,
    // its panel would show if it counted.
    world->step_seconds(3);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_FALSE(active(level.complete_panel));
    EXPECT_EQ(coins(), 0);
}

TEST_F(LevelManager, ALossAfterAWinSaysNothing) {
    start();
    gm().start_routine("LevelComplete");
    // The win is already on record here: start_routine runs a routine up to its first wait before
    // it returns, so no frame is needed between the two calls.
    gm().fail_level(game::LevelLoss::InWater);
    world->step_seconds(2.05);
    EXPECT_TRUE(active(level.complete_panel));
    EXPECT_FALSE(active(level.failed_panel));
    EXPECT_EQ(level.fail_reason->text, "");
}

TEST_F(LevelManager, ALossStartedByNameShowsThePanelWithoutAReason) {
    start();
    gm().start_routine("LevelFailed");
    world->step_seconds(2.05);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_EQ(level.fail_reason->text, "");
}

TEST_F(LevelManager, APauseHoldsTheResultBackAndTheEndingSwitchesTheTickingOff) {
    start();
    level.timer_tick->set_active(true);
    gm().start_routine("LevelComplete");
    EXPECT_FALSE(gm().allowTimer);
    level.ui->PauseGame();
    // More than twice the panel's delay, yet none of it counts, as the wait runs on game time and
    // the pause stops that.
    world->step_seconds(5);
    EXPECT_FALSE(active(level.complete_panel));

    level.ui->ResumeGame();
    world->step_seconds(2.05);
    EXPECT_TRUE(active(level.complete_panel));
    EXPECT_FALSE(active(level.timer_tick));
    EXPECT_EQ(coins(), 1000);
}

TEST_F(LevelManager, TheLastEnemyCutsToTheCinematicCameraAndWinsSixSecondsLater) {
    start();
    gm().IncreamentEnemies();
    gm().IncreamentEnemies();
    EXPECT_FALSE(gm().ended);
    EXPECT_FALSE(level.cine->enabled());

    gm().IncreamentEnemies();
    EXPECT_TRUE(world->log().contains("CallComplete"));
    EXPECT_TRUE(level.cine->enabled());
    EXPECT_EQ(level.chase->cameraMode, platform::CarCameraMode::Cinematic);
    world->step_seconds(5.9);
    EXPECT_FALSE(active(level.complete_panel));

    // Falls inside the six seconds that the third kill started, where a second ending could
    // overlap the first.
    gm().IncreamentEnemies();  // beyond the target: only counted
    EXPECT_EQ(gm().EnemiesKilled, 4);
    world->step_seconds(0.15);
    EXPECT_TRUE(active(level.complete_panel));
    // Long enough for a second six-second wait from the fourth kill to end as well; a reward paid
    // twice would then show as more than 1000.
    world->step_seconds(10);
    EXPECT_EQ(coins(), 1000);
}

TEST_F(LevelManager, WithoutCameraActiveTheLastEnemyKeepsTheCamera) {
    start();
    gm().CameraActive = false;
    for (int i = 0; i < 3; ++i) gm().IncreamentEnemies();
    EXPECT_FALSE(level.cine->enabled());
    EXPECT_EQ(level.chase->cameraMode, platform::CarCameraMode::Follow);
    EXPECT_TRUE(gm().ended);
}

// The last enemy falls half a second after the level was lost, or won in a zone: it is only
// counted. There is no cut to the cinematic camera; the first ending's panel comes on time and
// pays what it pays.
struct LateTakedown : testing_support::NamedCase {
    bool won;
};

class TheLastEnemyAfterAnEnding : public LevelManager, public ::testing::WithParamInterface<LateTakedown> {};

TEST_P(TheLastEnemyAfterAnEnding, IsOnlyCounted) {
    const LateTakedown& c = GetParam();
    start();
    if (c.won)
        gm().start_routine("LevelComplete");
    else
        gm().fail_level(game::LevelLoss::Totalled);
    world->step_seconds(0.5);
    for (int i = 0; i < 3; ++i) gm().IncreamentEnemies();
    EXPECT_EQ(gm().EnemiesKilled, 3);
    EXPECT_FALSE(world->log().contains("CallComplete"));
    EXPECT_FALSE(level.cine->enabled());
    EXPECT_EQ(level.chase->cameraMode, platform::CarCameraMode::Follow);
    world->step_seconds(1.55);
    EXPECT_EQ(active(level.complete_panel), c.won);
    EXPECT_EQ(active(level.failed_panel), !c.won);
    world->step_seconds(10);
    EXPECT_EQ(coins(), c.won ? 1000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, TheLastEnemyAfterAnEnding,
                         ::testing::Values(LateTakedown{"Lost", false}, LateTakedown{"Won", true}),
                         testing_support::case_name);

// What the manager makes of the level's vehicles when it is enabled.
struct VehicleCase : testing_support::NamedCase {
    LevelType type;
    int first_kind;       // VehicleType of Vehicles[0]
    int chosen;           // CurrentCar_active
    int vehicle;          // index of the expected Vehicle; 2 is the authored value
    bool bike_set;        // CurrentBike is Vehicles[0]'s bike controller
    int errors;           // error lines written
};

class VehicleChoice : public LevelManager, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleChoice, PicksTheVehicleTheLevelDrives) {
    const VehicleCase& c = GetParam();
    // A static member, so it can be set before a manager exists. It has to be, as the choice is
    // already made when start() returns. The value outlives the test, and each row sets it anew.
    GameManagerScript::CurrentCar_active = c.chosen;
    LevelOptions options;
    options.type = c.type;
    options.first_vehicle_kind = c.first_kind;
    start(options);

    EXPECT_EQ(gm().Vehicle.get(), level.vehicles[c.vehicle].get());
    if (c.type == LevelType::Stunt) {
        EXPECT_TRUE(active(level.vehicles[c.vehicle]));
        // One chase camera serves every vehicle a stunt scene offers.
        EXPECT_EQ(level.chase->target.get(), level.vehicles[c.vehicle].get());
    }
    EXPECT_EQ(static_cast<bool>(gm().CurrentBike), c.bike_set);
    if (c.bike_set) {
        EXPECT_EQ(gm().CurrentBike.get(), level.bike.get());
    }
    EXPECT_EQ(world->log().lines(platform::LogLevel::Error).size(), static_cast<std::size_t>(c.errors));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, VehicleChoice,
    ::testing::Values(VehicleCase{"StuntChosen", LevelType::Stunt, 1, 2, 2, false, 0},
                      VehicleCase{"StuntFirst", LevelType::Stunt, 1, 0, 0, false, 0},
                      VehicleCase{"StuntBike", LevelType::Stunt, 0, 0, 0, true, 0},
                      VehicleCase{"StuntBeyondTheList", LevelType::Stunt, 1, 7, 0, false, 1},
                      VehicleCase{"StuntNegative", LevelType::Stunt, 1, -1, 0, false, 1},
                      VehicleCase{"TransportBike", LevelType::Transport, 0, 5, 2, true, 0},
                      VehicleCase{"TransportCar", LevelType::Transport, 1, 5, 0, false, 0},
                      VehicleCase{"TransportTruck", LevelType::Transport, 2, 5, 2, false, 0}),
    testing_support::case_name);

TEST_F(LevelManager, TheBikeControlsDriveTheActiveMotorbike) {
    LevelOptions options;
    // Kind 0 makes Vehicles[0] a motorbike, and the calls below go to that one. The three amounts
    // differ, so one that reached the wrong field would show.
    options.first_vehicle_kind = 0;
    start(options);
    gm().bikeaccelForward(0.75f);
    gm().bikeaccelRewarse(0.25f);
    gm().BikeSteer(-0.5f);
    gm().BikeHandBrake(true);
    gm().BikeShift(true);
    EXPECT_FLOAT_EQ(level.bike->throttle, 0.75f);
    EXPECT_FLOAT_EQ(level.bike->reverse, 0.25f);
    EXPECT_FLOAT_EQ(level.bike->steer, -0.5f);
    EXPECT_TRUE(level.bike->brake);
    EXPECT_TRUE(level.bike->shift);
}

TEST_F(LevelManager, ResetRightsTheVehicleAndIgnoresPressesForTwoSeconds) {
    start();
    auto& car = *level.vehicles[0];
    auto& body = car.add_component<platform::Rigidbody>();
    // Without gravity the height changes by the reset alone, which lets the close checks on y hold
    // over the steps.
    body.useGravity = false;
    car.transform().set_position({4, 2, -3});
    car.transform().set_euler_angles({30, 135, 80});
    body.set_velocity({5, 1, 0});
    body.set_angular_velocity({0, 2, 1});
    level.reset_button->onClick.add_listener([&] { gm().RCar(); });

    // The vehicle is lifted by 1, from y = 2 to 3, and turned upright: the tilts of 30 and 80 go
    // to 0, the heading of 135 stays. Both velocities are cleared, or the car would move off
    // again.
    level.reset_button->click();
    const platform::Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    EXPECT_NEAR(p.z, -3, 1e-4);
    const platform::Vec3 e = car.transform().euler_angles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 135, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_EQ(body.velocity(), platform::Vec3(0));
    EXPECT_EQ(body.angular_velocity(), platform::Vec3(0));
    EXPECT_FALSE(level.reset_button->interactable);

    world->step_seconds(1);
    // The button is still not interactable, so this click is swallowed and y stays 3. At 2.05 s
    // the next press lifts the car to 4.
    level.reset_button->click();
    EXPECT_NEAR(car.transform().position().y, 3, 1e-3);

    world->step_seconds(1.05);
    EXPECT_TRUE(level.reset_button->interactable);
    level.reset_button->click();
    EXPECT_NEAR(car.transform().position().y, 4, 1e-3);
}

// The zoom of a takedown runs on the player's health, which starts the manager's routine as its
// own when a hit sets off slow motion; it ends with that object.
TEST_F(LevelManager, TheTakedownZoomPullsTheCameraBackThenResetsItAndStopsWhenTheTakedownGoes) {
    start();
    platform::GameObject& car = world->create_object("Player");
    auto& takedown = car.add_component<game::HealthScript>();
    const auto zoom = [&] { takedown.start_routine(gm().ZoomCamera(), "ZoomCamera"); };
    // The zoom goes in steps of 0.25 until the distance is 8 or more: 7.9 takes one step to 8.15,
    // logged with the value before it. About a second later it is reset to 6.5; the checks at 0.9
    // s and 1.1 s bracket that moment.
    level.chase->thirdPersonDistance = 7.9f;
    zoom();
    EXPECT_FLOAT_EQ(level.chase->thirdPersonDistance, 8.15f);
    EXPECT_TRUE(world->log().contains("value: 7.9"));
    world->step_seconds(0.9);
    EXPECT_FLOAT_EQ(level.chase->thirdPersonDistance, 8.15f);
    world->step_seconds(0.2);
    EXPECT_FLOAT_EQ(level.chase->thirdPersonDistance, 6.5f);

    // From the normal distance it takes six steps.
    world->log().clear();
    // 6.5 + 6 * 0.25 = 8. The log was cleared just before, so the count below holds this zoom's
    // lines alone.
    zoom();
    world->step_seconds(0.5);
    EXPECT_FLOAT_EQ(level.chase->thirdPersonDistance, 8);
    int steps = 0;
    for (const auto& line : world->log().lines()) steps += line.rfind("value: ", 0) == 0;
    EXPECT_EQ(steps, 6);

    // The takedown's object goes mid-zoom: the zoom stops where it is and touches nothing gone.
    world->step_seconds(1.5);
    ASSERT_FLOAT_EQ(level.chase->thirdPersonDistance, 6.5f);
    zoom();
    world->step_seconds(0.1);
    car.destroy();  // at the end of the next frame
    world->step();
    const float stopped_at = level.chase->thirdPersonDistance;
    // Shows that the zoom was under way; the 2 s that follow would cover the remaining steps and
    // the reset.
    EXPECT_GT(stopped_at, 6.5f);
    world->step_seconds(2);
    EXPECT_FLOAT_EQ(level.chase->thirdPersonDistance, stopped_at)
        << "no step and no reset after it went";
    EXPECT_TRUE(world->log().lines(platform::LogLevel::Error).empty());
}

TEST_F(LevelManager, TheCameraCutShowsTheSecondCameraForFourSeconds) {
    start();
    gm().Active2ndcamera();
    // The cut comes 1 s after the call: off at 0.95 s, on at 1.05 s. It ends 4 s later, and the
    // chase camera and the in-game interface, off in the meantime, are back by then.
    world->step_seconds(0.95);
    EXPECT_FALSE(active(level.show_cam));
    world->step_seconds(0.1);
    EXPECT_TRUE(active(level.show_cam));
    EXPECT_FALSE(level.chase->game_object().active_self());
    EXPECT_FALSE(active(level.in_game_ui));

    world->step_seconds(4);
    EXPECT_FALSE(active(level.show_cam));
    EXPECT_TRUE(level.chase->game_object().active_self());
    EXPECT_TRUE(active(level.in_game_ui));
}

struct LossCase {
    game::LevelLoss loss;
    const char* shown;
    friend void PrintTo(const LossCase& c, std::ostream* os) { *os << c.shown; }
};

class LevelLost : public LevelManager, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LevelLost, TheFailedPanelSaysWhyTheFirstLossHappened) {
    const LossCase& c = GetParam();
    start();
    // The second loss is TimeUp for the Crashed row and Crashed for the others, so it differs from
    // the first in each row and a replaced reason would be seen.
    gm().fail_level(c.loss);
    // A second rule failing before the panel shows does not change the reason.
    gm().fail_level(c.loss == game::LevelLoss::Crashed ? game::LevelLoss::TimeUp : game::LevelLoss::Crashed);
    world->step_seconds(2.05);
    EXPECT_TRUE(active(level.failed_panel));
    EXPECT_EQ(level.fail_reason->text, c.shown);
    EXPECT_TRUE(world->log().contains(std::string("Level failed: ") + c.shown));
}

INSTANTIATE_TEST_SUITE_P(Reasons, LevelLost,
                         ::testing::Values(LossCase{game::LevelLoss::TimeUp, "Time is up"},
                                           LossCase{game::LevelLoss::InWater, "You drove into the water"},
                                           LossCase{game::LevelLoss::Totalled, "Your vehicle was totalled"},
                                           LossCase{game::LevelLoss::RanOverCustomer, "You ran over a customer"},
                                           LossCase{game::LevelLoss::WrongRunway, "You landed on the wrong runway"},
                                           LossCase{game::LevelLoss::Crashed, "Your plane crashed"}));

}  // namespace
