/*
 * Drives the audio components through a test world and checks what the mixer would sound. The
 * fixture sets up a listener and a speaker; its tests set fields on the source, play, advance the
 * world by frames and read the voices back from the mixer. Playback follows stepped time, so clip
 * lengths are chosen against frame counts. The tests after it work without the fixture: they load
 * sound tables from files and read a clip reference as a scene field does.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "tests/support/no_refs_reader.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;
using testing_support::TestWorld;

// Sets just the name, length and loop flag; the remaining fields keep their defaults, since the
// playback tests depend on timing and not on the wave itself.
SoundDescription sound(const char* name, float duration, bool loop = false) {
    SoundDescription s;
    s.name = name;
    s.duration = duration;
    s.loop = loop;
    return s;
}

// A scene with a listener on the main camera and a speaker object; clips of known lengths.
struct AudioScene : ::testing::Test {
    // The world must stay the first member: members are initialized in declaration order and the
    // references below point into it.
    TestWorld world;
    GameObject& camera = world.create_object("Main Camera");
    AudioListener& listener = camera.add_component<AudioListener>();
    GameObject& speaker = world.create_object("Speaker");
    AudioSource& source = speaker.add_component<AudioSource>();
    AudioMixer& mixer = world.system<AudioMixer>();

    // Runs after the source has been added. A name missing from the table is refused when played,
    // so both clips are registered before any test body starts.
    AudioScene() {
        auto& clips = world.system<AudioClips>();
        clips.add(sound("click", 0.1f));
        clips.add(sound("engine", 1.0f, true));
    }
    // Builds a new list on each call, so a test that changes a volume or steps the world must call
    // it again to see the effect.
    std::vector<AudibleVoice> audible() const {
        std::vector<AudibleVoice> out;
        mixer.audible_voices(out);
        return out;
    }
};

TEST_F(AudioScene, PlayOnceEndsAfterTheClipLengthWhileALoopingClipPlaysOn) {
    AudioSource& engine = world.create_object("Engine").add_component<AudioSource>();
    engine.clip = AudioClip("engine");
    engine.loop = true;
    engine.play();
    // Paused game: sounds still run on real time.
    world.set_time_scale(0);
    // The scaled clock is stopped by now, so a click timed by it would never reach its end in the
    // frames below.
    source.play_one_shot(AudioClip("click"));
    world.step(5);  // 0.083 s
    EXPECT_TRUE(source.is_playing());
    world.step(1);  // 0.1 s: the click is over
    EXPECT_FALSE(source.is_playing());

    // The engine also ran during the six frames above: 6/60 + 2.5 = 2.6 s, and taking off two
    // whole loops of 1.0 s leaves 0.6.
    world.step_seconds(2.5);
    EXPECT_TRUE(engine.is_playing());
    EXPECT_GE(engine.time(), 0.0);
    EXPECT_LT(engine.time(), 1.0);
    EXPECT_NEAR(engine.time(), 0.6, 1e-6);  // 2.6 s since it started, wrapped
}

TEST_F(AudioScene, PlayRestartsTheClipAndLayersOneShotsOverIt) {
    source.clip = AudioClip("engine");
    source.loop = true;
    source.play();
    // Half a second moves the playhead off zero; without it the zero read after the second play
    // would not prove a restart.
    world.step(30);
    source.play_one_shot(AudioClip("click"), 0.5f);
    source.play();  // from the beginning again; the one-shot sounds on
    EXPECT_EQ(source.time(), 0.0);
    // Two voices and not three: the second play replaced the engine's earlier voice. The restarted
    // voice is listed after the one-shot, which is why the click has index 0.
    ASSERT_EQ(audible().size(), 2u);
    EXPECT_EQ(*audible()[0].clip, "click");
    EXPECT_FLOAT_EQ(audible()[0].gain, 0.5f);
    EXPECT_EQ(*audible()[1].clip, "engine");
    EXPECT_TRUE(audible()[1].loop);
}

TEST_F(AudioScene, StopAndDeactivationEndEveryVoiceAndReactivationReplaysOnAwake) {
    source.clip = AudioClip("engine");
    source.loop = true;
    source.play();
    source.play_one_shot(AudioClip("click"));
    // One stop ends both the looping clip and the one-shot layered over it, hence a voice count of
    // zero.
    source.stop();
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(mixer.voice_count(), 0u);

    source.play();
    speaker.set_active(false);
    EXPECT_FALSE(source.is_playing());
    source.play();  // an inactive source plays nothing
    EXPECT_FALSE(source.is_playing());
    // No play call follows. The source's play-on-awake setting is at its default here, and
    // activation alone starts the clip.
    speaker.set_active(true);  // play on awake
    EXPECT_TRUE(source.is_playing());

    // Destruction is deferred to the end of a frame, so the count is read only after a step.
    world.destroy(speaker);
    world.step();
    EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(AudioScene, ADisabledListenerSilencesTheSceneAndEnablingItRestoresTheGain) {
    source.clip = AudioClip("engine");
    source.loop = true;
    source.volume = 0.5f;
    source.play();
    ASSERT_EQ(audible().size(), 1u);
    EXPECT_FLOAT_EQ(audible()[0].gain, 0.5f);

    // Disabling the listener zeroes the output gain and empties the audible list, but the voices
    // live on, which is why the source still reports that it is playing.
    listener.set_enabled(false);
    EXPECT_EQ(mixer.output_gain(), 0.0f);
    EXPECT_TRUE(audible().empty());
    EXPECT_TRUE(source.is_playing());  // silenced, not stopped
    world.step(10);
    listener.set_enabled(true);
    EXPECT_EQ(mixer.output_gain(), 1.0f);
    ASSERT_EQ(audible().size(), 1u);
    EXPECT_FLOAT_EQ(audible()[0].gain, 0.5f);
    // Ten frames are about 0.167 s, so a time above 0.1 shows that the voice kept advancing while
    // it was silent.
    EXPECT_GT(audible()[0].time, 0.1);

    camera.set_active(false);  // the camera object itself going away silences too
    EXPECT_TRUE(audible().empty());
    camera.set_active(true);

    source.volume = 0;  // the ticking clock's pause
    EXPECT_TRUE(audible().empty());
    // The volume goes back up first, so that the empty list below can only come from the mute
    // flag.
    source.volume = 1;
    source.mute = true;
    EXPECT_TRUE(audible().empty());
}

TEST_F(AudioScene, RecordsWhatStartedAndRefusesUnknownClips) {
    // Three frames pass first so that the recorded frame number is 3 and cannot be mistaken for a
    // zero default.
    world.step(3);
    source.play_one_shot(AudioClip("click"));
    source.clip = AudioClip("roar");
    source.play();
    // The refused clip leaves a log line but no play record, and it does not disturb the click,
    // which is the one voice counted at the end.
    ASSERT_EQ(mixer.played().size(), 1u);
    const PlayRecord& r = mixer.played().front();
    EXPECT_EQ(r.frame, 3u);
    EXPECT_EQ(r.object, "Speaker");
    EXPECT_EQ(r.clip, "click");
    EXPECT_TRUE(r.one_shot);
    EXPECT_TRUE(world.log().contains("audio: [roar] no such sound in sounds/sounds.json"));
    EXPECT_EQ(mixer.voice_count(), 1u);
}

TEST_F(AudioScene, PitchSpeedsThePlaybackSoAClipEndsSooner) {
    source.clip = AudioClip("click");  // 0.1 s
    source.pitch = 2;
    source.play();
    // At pitch 2 this step covers 0.04 s of the 0.1 s clip, so the voice is still there to
    // inspect. At normal pitch all four steps, 0.08 s together, would not finish the click, so its
    // end below comes from the pitch.
    world.step(1, 0.02);
    ASSERT_EQ(audible().size(), 1u);
    EXPECT_FLOAT_EQ(audible()[0].pitch, 2);
    world.step(3, 0.02);  // 0.06 s of real time is 0.12 s of the clip
    EXPECT_FALSE(source.is_playing());
    source.pitch = 100;  // held to the mixer's range
    source.play();
    // Held to 4, the pitch uses 0.08 s of the clip in this step and the voice is still audible; an
    // unlimited 100 would use 2 s and leave nothing to read.
    world.step(1, 0.02);
    EXPECT_FLOAT_EQ(audible()[0].pitch, 4);
}

TEST(AudioClips, TheShippedSoundsLoadWithTheWorld) {
    // No load call appears in this test: giving the world an asset folder is enough to fill its
    // clip table.
    WorldConfig config;
    config.asset_dir = TOLVANEER_ASSET_DIR;
    TestWorld world(config);
    const auto& clips = world.system<AudioClips>();
    for (const char* name : {"click", "coin", "engine", "tick", "explosion", "splash", "impact", "squeal",
                             "engine_truck", "engine_bike", "engine_plane", "menu_music", "menu_bass"}) {
        const SoundDescription* s = clips.find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->duration, 0) << name;
        EXPECT_GT(s->frequency, 0) << name;
    }
    EXPECT_TRUE(clips.find("engine")->loop);
    EXPECT_TRUE(world.log().lines(LogLevel::Error).empty());
}

TEST(AudioClips, ABrokenFileIsReportedAndLoadsNothing) {
    TestWorld world;
    auto& clips = world.system<AudioClips>();
    // Registered before the failing loads, so a load that cleared the table before finding the
    // error would be caught.
    clips.add(sound("kept", 0.2f));
    const auto file = world.config().data_dir / "sounds.json";
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text is paired with a telling part of its message, matched as a substring. The first
    // leaves two braces open; the envelope case adds up to 0.05 + 0.08 = 0.13 s against a duration
    // of 0.1 s.
    const Case cases[] = {
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 0.1}",
         "parse error"},
        {"{\"clips\": {}}", "expected {\"sounds\""},
        {"{\"sounds\": {\"a\": {\"waveform\": \"buzz\", \"frequency\": 440, \"duration\": 0.1}}}",
         "sound \"a\": \"waveform\": expected sine, square, triangle, sawtooth or noise, not "
         "\"buzz\""},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440}}}",
         "sound \"a\": \"duration\" is missing"},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": -3, \"duration\": 1}}}",
         "sound \"a\": \"frequency\": expected a number from 1 to 20000"},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 1, "
         "\"pitch\": 2}}}",
         "sound \"a\": unknown key \"pitch\""},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 0.1, "
         "\"envelope\": {\"attack\": 0.05, \"release\": 0.08}}}}",
         "sound \"a\": \"envelope\": attack, decay and release together are longer than the "
         "duration"},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 1, "
         "\"notes\": [0, 4.5]}}}",
         "sound \"a\": \"notes\": expected whole semitones from -48 to 48, or null for a rest"},
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 1, "
         "\"notes\": []}}}",
         "sound \"a\": \"notes\": expected a list"},
        // Four notes of 0.25 s cannot each hold a 0.3 s envelope, though the whole tune could.
        {"{\"sounds\": {\"a\": {\"waveform\": \"sine\", \"frequency\": 440, \"duration\": 1, "
         "\"notes\": [0, 2, null, 7], \"envelope\": {\"attack\": 0.1, \"release\": 0.2}}}}",
         "longer than a note"},
    };
    for (const Case& c : cases) {
        // The temporary stream truncates the previous case's text and closes at the end of this
        // statement, so the new text is on disk before the load opens the file.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(clips.load(file, error)) << c.text;
        EXPECT_NE(error.find("audio: [sounds.json] "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(clips.find("kept"), nullptr);
    }
}

TEST(AudioClips, ScenesNameClipsAndNullMeansNone) {
    testing_support::NoRefsReader reader;
    AudioClip clip;
    FieldTraits<AudioClip>::read(clip, "coin", reader);
    EXPECT_EQ(clip.name, "coin");
    // The same clip is reused on purpose: it still holds "coin", so an empty result shows that
    // null clears an earlier name.
    FieldTraits<AudioClip>::read(clip, nullptr, reader);
    EXPECT_TRUE(clip.empty());
    EXPECT_THROW(FieldTraits<AudioClip>::read(clip, 3, reader), FieldError);
    EXPECT_NE(AudioSource::static_type().field("playOnAwake"), nullptr);
}

}  // namespace
