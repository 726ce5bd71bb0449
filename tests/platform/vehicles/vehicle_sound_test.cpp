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
#include "platform/vehicles/car_controller.h"
#include "tests/platform/vehicles/vehicle_scene.h"

namespace {

using platform::AudioSource;
using platform::Vec3;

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

TEST(VehicleSound, TyresSquealInASlideAndAPauseSilencesTheVehicle) {
    SoundScene s;
    EXPECT_EQ(s.tyres.volume, 0);
    s.car_object.get_component<platform::Rigidbody>()->set_velocity(Vec3(8, 0, 0));  // sideways
    s.world.step(1, vehicle_test::kStepFrame);
    EXPECT_GT(s.tyres.volume, 0.2f);
    s.world.set_time_scale(0);
    s.world.step(1, vehicle_test::kStepFrame);
    EXPECT_EQ(s.tyres.volume, 0);
    EXPECT_EQ(s.engine.volume, 0);
}

TEST(VehicleSound, CrashesKnockByTheirStrengthAndABumpDoesNot) {
    SoundScene s;
    auto* wall = s.floor.get_component<platform::BoxCollider>();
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
    EXPECT_NEAR(voices.back().gain, s.sound.impactVolume * 12 / s.sound.hardImpact, 0.01f);
}

}  // namespace
