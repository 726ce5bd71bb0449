// A vehicle's sound follows its driving: the engine note rises with speed and swells with the
// throttle, the tyres squeal in a slide, a crash knocks by its strength, and a pause silences it.
#include "platform/vehicles/vehicle_sound.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/input/input.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/driven_vehicle.h"
#include "tests/platform/vehicles/vehicle_scene.h"
#include "tests/support/named_case.h"

namespace {

using platform::AudioSource;
using platform::Vec3;

// A car with a separate source for engine, tyres and impacts, so a test can read one sound without
// the others. The base class is built before the members, which is why the car's initialiser can
// already call make_body.
struct SoundScene : vehicle_test::DrivingWorld {
    platform::GameObject& car_object =
        make_body("car", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    platform::CarController& car = car_object.add_component<platform::CarController>();
    AudioSource& engine = car_object.add_component<AudioSource>();
    AudioSource& tyres = car_object.add_component<AudioSource>();
    AudioSource& impacts = car_object.add_component<AudioSource>();
    platform::VehicleSound& sound = car_object.add_component<platform::VehicleSound>();

    SoundScene() {
        world.create_object("listener").add_component<platform::AudioListener>();
        platform::SoundDescription knock;
        knock.name = "knock";
        // The clip is registered under the same name that impactSound uses below, and before the
        // first step is run.
        world.system<platform::AudioClips>().add(knock);
        sound.engine = &engine;
        sound.tyres = &tyres;
        sound.impacts = &impacts;
        sound.impactSound = platform::AudioClip("knock");
        run(1);
    }
};

TEST(VehicleSound, TheEngineNoteRisesWithSpeedAndSwellsWithTheThrottle) {
    SoundScene s;
    // Read after the scene's settling second, so these are the values of a car standing still with
    // no throttle, and later checks are relative to them.
    const float idle_pitch = s.engine.pitch, idle_volume = s.engine.volume;
    EXPECT_NEAR(idle_pitch, s.sound.idlePitch, 0.05f);
    s.car.move(0, 1, 0, 0);
    s.run(3);
    EXPECT_GT(s.engine.pitch, idle_pitch + 0.5f);
    EXPECT_GT(s.engine.volume, idle_volume + 0.3f);
    s.car.move(0, 0, 0, 0);
    s.run(1);
    EXPECT_LT(s.engine.volume, idle_volume + 0.1f);  // off the throttle, the roar dies down
    EXPECT_GT(s.engine.pitch, idle_pitch);           // though it still rolls along
}

// A bike ridden on the keys or its on-screen pedals works its input axis, not its own pedal fields:
// the note swells on what the bike actually rides on, forward and back.
TEST(VehicleSound, ABikesNoteSwellsWithTheKeysForwardAndBack) {
    vehicle_test::DrivingWorld s;
    platform::GameObject& bike_object = s.make_body("bike", Vec3(0, 0.7f, 0), Vec3(0.4f, 0.8f, 1.8f), 220);
    auto& bike = bike_object.add_component<platform::BikeController>();
    bike.accelAxis = "Vertical";
    AudioSource& engine = bike_object.add_component<AudioSource>();
    auto& sound = bike_object.add_component<platform::VehicleSound>();
    // Only the engine source is assigned here. The tyre and impact sources stay unset, so the
    // sound also has to work without them.
    sound.engine = &engine;
    s.world.create_object("listener").add_component<platform::AudioListener>();
    s.run(1);
    const float idle_volume = engine.volume;
    auto& input = s.world.system<platform::Input>();
    // Backward drive must swell the note as much as forward. Returning the axis to zero at the end
    // of a pass brings the volume back near idle, so the second pass cannot succeed on what the
    // first left behind.
    for (const float axis : {1.0f, -1.0f}) {
        SCOPED_TRACE(axis);
        input.set_axis("Vertical", axis);
        s.run(2);
        EXPECT_GT(engine.volume, idle_volume + 0.3f);
        input.set_axis("Vertical", 0);
        s.run(2);
        EXPECT_LT(engine.volume, idle_volume + 0.1f);
    }
}

// A wrecked vehicle's controller is switched off with the throttle still open: the note falls back
// to idle though the player keeps the throttle held, on a car as on a bike.
struct Wreck : testing_support::NamedCase {
    bool bike;
};

class VehicleSoundOfAWreck : public testing::TestWithParam<Wreck> {};

TEST_P(VehicleSoundOfAWreck, FallsBackToIdleWhileTheThrottleIsStillHeld) {
    vehicle_test::DrivingWorld s;
    platform::GameObject& object =
        s.make_body("vehicle", Vec3(0, 0.75f, 0), Vec3(1.8f, 0.8f, 4.2f), 1200);
    if (GetParam().bike) {
        object.add_component<platform::BikeController>().accelAxis = "Vertical";
        s.world.system<platform::Input>().set_axis("Vertical", 1);
    } else {
        object.add_component<platform::CarController>().move(0, 1, 0, 0);
    }
    AudioSource& engine = object.add_component<AudioSource>();
    auto& sound = object.add_component<platform::VehicleSound>();
    sound.engine = &engine;
    s.world.create_object("listener").add_component<platform::AudioListener>();
    s.run(3);
    ASSERT_GT(engine.volume, sound.idleVolume + 0.3f);

    platform::DrivenVehicle::on(object).switch_off();
    s.run(2);
    EXPECT_LT(engine.volume, sound.idleVolume + 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VehicleSoundOfAWreck,
                         testing::Values(Wreck{"Car", false}, Wreck{"Bike", true}),
                         testing_support::case_name);

TEST(VehicleSound, TyresSquealInASlideAndAPauseSilencesTheVehicle) {
    SoundScene s;
    EXPECT_EQ(s.tyres.volume, 0);
    // The car faces +z, so a velocity along x is straight across its wheels. A single step
    // follows, to read the squeal before the slide has time to die down.
    s.car_object.get_component<platform::Rigidbody>()->set_velocity(Vec3(8, 0, 0));  // sideways
    s.world.step(1, vehicle_test::kStepFrame);
    EXPECT_GT(s.tyres.volume, 0.2f);
    s.world.set_time_scale(0);
    // With the time scale at zero the frame still runs though no game time passes, and that one
    // frame has to be enough to bring both volumes to zero.
    s.world.step(1, vehicle_test::kStepFrame);
    EXPECT_EQ(s.tyres.volume, 0);
    EXPECT_EQ(s.engine.volume, 0);
}

TEST(VehicleSound, CrashesKnockByTheirStrengthAndABumpDoesNot) {
    SoundScene s;
    auto* wall = s.floor.get_component<platform::BoxCollider>();
    // The handler is called directly with a made-up collision, so the strength is exact and no
    // real crash is needed. The fourth member carries the velocity of the hit: 0.5 here, which
    // must stay silent, and 12 for the crash below.
    const platform::Collision bump{*wall, s.floor, nullptr, Vec3(0, 0, -0.5f), {}};
    s.sound.on_collision_enter(bump);
    EXPECT_FALSE(s.impacts.is_playing());
    const platform::Collision crash{*wall, s.floor, nullptr, Vec3(0, 0, -12), {}};
    s.sound.on_collision_enter(crash);
    EXPECT_TRUE(s.impacts.is_playing());
    std::vector<platform::AudibleVoice> voices;
    s.world.step(1, vehicle_test::kStepFrame);
    s.world.system<platform::AudioMixer>().audible_voices(voices);
    ASSERT_FALSE(voices.empty());
    // The gain grows in proportion to the strength of the hit, with hardImpact as the speed that
    // gives the full impactVolume. If hardImpact were 24, this crash at 12 would play at half
    // volume. The 12 has to match the crash above, and the knock is expected to be the last voice
    // in the list.
    EXPECT_NEAR(voices.back().gain, s.sound.impactVolume * 12 / s.sound.hardImpact, 0.01f);
}

}  // namespace
