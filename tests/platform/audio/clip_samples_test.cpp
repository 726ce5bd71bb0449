// The sound output's samples: a clip is synthesized when it first plays and kept for later
// plays; a release of unused assets frees the clips that no live object uses and no voice is
// playing, and a freed clip plays again after a fresh synthesis.
#include "platform/audio/clip_samples.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/render/asset_release.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;

constexpr int kRate = 8000;

SoundDescription sound(const char* name, float duration) {
    SoundDescription s;
    s.name = name;
    s.duration = duration;
    return s;
}

struct ClipSamplesTest : ::testing::Test {
    testing_support::TestWorld world;
    AudioClips& clips = world.system<AudioClips>();
    ClipSamples samples{kRate};

    ClipSamplesTest() {
        for (const char* name : {"engine", "horn", "splash", "coin"}) clips.add(sound(name, 0.5f));
    }
    // An object whose audio source holds `clip`.
    GameObject& speaker(const char* clip) {
        GameObject& o = world.create_object(std::string("Speaker ") + clip);
        o.add_component<AudioSource>().clip = AudioClip(clip);
        return o;
    }
    void release() {
        world.system<AssetRelease>().request();
        world.step(2);
    }
};

TEST_F(ClipSamplesTest, AClipIsSynthesizedOnItsFirstPlayOnlyAndKeptForTheNext) {
    EXPECT_EQ(samples.size(), 0u) << "nothing before a clip plays";
    const std::vector<float>* horn = samples.get(clips, "horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(*horn, synthesize(*clips.find("horn"), kRate));
    EXPECT_EQ(horn->size(), 4000u);
    EXPECT_EQ(samples.get(clips, "horn"), horn) << "the same samples, not a second synthesis";
    EXPECT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples.get(clips, "no such clip"), nullptr);
    EXPECT_EQ(samples.size(), 1u);
}

TEST_F(ClipSamplesTest, AReleaseFreesOnlyTheClipsNothingUses) {
    GameObject& car = speaker("engine");
    speaker("horn").set_active(false);  // inactive objects still count as users
    for (const char* name : {"engine", "horn", "splash", "coin"}) samples.get(clips, name);
    world.step();

    // Without a release nothing goes, however long it waits.
    EXPECT_FALSE(samples.follow_releases(world, {}));
    EXPECT_EQ(samples.size(), 4u);

    car.destroy();
    release();
    EXPECT_TRUE(samples.follow_releases(world, {"coin"}));  // the coin is still sounding
    EXPECT_FALSE(samples.holds("engine")) << "its only user was destroyed";
    EXPECT_TRUE(samples.holds("horn"));
    EXPECT_FALSE(samples.holds("splash"));
    EXPECT_TRUE(samples.holds("coin"));
    EXPECT_FALSE(samples.follow_releases(world, {})) << "each release is followed once";
    EXPECT_TRUE(samples.holds("coin"));

    // A freed clip plays again from a fresh synthesis.
    const std::vector<float>* splash = samples.get(clips, "splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(*splash, synthesize(*clips.find("splash"), kRate));
}

}  // namespace
