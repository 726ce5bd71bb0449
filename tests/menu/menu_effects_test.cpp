// The menu's decorations: the background slideshow, the shine sweep and the scroll sound, on
// scaled time as the menu runs them.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/back_ground_change.h"
#include "menu/scroll_script.h"
#include "menu/slider_shine_anim.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Image;
using platform::Ref;
using testing_support::TestWorld;

long count_lines(platform::World& world, const std::string& text) {
    const auto lines = world.log().lines();
    return std::count(lines.begin(), lines.end(), text);
}

struct Slideshow {
    explicit Slideshow(std::vector<std::string> sprites) {
        GameObject& holder = world.create_object("Background");
        upper = &world.create_object("BG1", &holder.transform()).add_component<Image>();
        lower = &world.create_object("BG2", &holder.transform()).add_component<Image>();
        upper->sprite = "first";
        lower->sprite = "second";
        auto& show = holder.add_component<BackGroundChange>();
        show.sprites = std::move(sprites);
        show.bG1 = Ref<Image>(upper);
        show.bG2 = Ref<Image>(lower);
        show.speed = 0.5f;
        world.step();
    }
    TestWorld world;
    Image* upper;
    Image* lower;
};

TEST(BackGroundChange, HoldsEachPictureThreeSecondsThenFadesItOutToTheNext) {
    Slideshow s({"third"});
    s.world.step_seconds(2.9);
    EXPECT_EQ(s.upper->color.a, 1);
    s.world.step_seconds(1.1);  // a second into the fade at 0.5 alpha per second
    EXPECT_NEAR(s.upper->color.a, 0.5f, 0.05f);
    EXPECT_EQ(s.upper->sprite, "first");
    s.world.step_seconds(1.1);  // the fade is over: the upper takes the lower's picture
    EXPECT_EQ(s.upper->sprite, "second");
    EXPECT_EQ(s.upper->color.a, 1);
    EXPECT_EQ(s.lower->sprite, "third");
    s.world.step_seconds(5.1);  // one more round: one picture fades into itself
    EXPECT_EQ(s.upper->sprite, "third");
    EXPECT_EQ(s.lower->sprite, "third");
}

TEST(BackGroundChange, AnEmptyListKeepsTheLowerPicture) {
    Slideshow s({});
    s.world.step_seconds(5.2);
    EXPECT_EQ(s.upper->sprite, "second");
    EXPECT_EQ(s.lower->sprite, "second");
}

TEST(SliderShineAnim, SweepsAfterTheStartWaitAndAgainAfterTheRepeatWait) {
    TestWorld world;
    GameObject& button = world.create_object("Button");
    button.set_active(false);
    auto& shine = button.add_component<platform::Shine>();
    auto& anim = button.add_component<SliderShineAnim>();
    anim.startWaitTime = 2;
    button.set_active(true);
    world.step();
    // Sample the band every frame; note when it moves.
    std::vector<double> moving;
    for (int frame = 0; frame < 60 * 13; ++frame) {
        const float before = shine.position();
        world.step();
        if (shine.position() > before) moving.push_back(world.time().time);
    }
    ASSERT_FALSE(moving.empty());
    EXPECT_NEAR(moving.front(), 2, 0.05);
    const auto gap = std::adjacent_find(moving.begin(), moving.end(),
                                        [](double a, double b) { return b - a > 1; });
    ASSERT_NE(gap, moving.end());
    EXPECT_NEAR(*gap, 3, 0.05);         // the first sweep takes a second
    EXPECT_NEAR(*(gap + 1), 11, 0.05);  // and the next starts 8 s after it ended
    EXPECT_NEAR(moving.back(), 12, 0.05);

    // Disabled mid-sweep, it resumes from where it stopped after the next start wait.
    world.step_seconds(7.5);  // halfway through the third sweep, 20 s to 21 s
    const float stopped = anim.start;
    ASSERT_GT(stopped, 0);
    anim.set_enabled(false);
    world.step_seconds(1);
    anim.set_enabled(true);
    world.step_seconds(1.9);
    EXPECT_EQ(anim.start, stopped);
    world.step_seconds(0.2);
    EXPECT_GT(anim.start, stopped);
}

TEST(ScrollScript, PlaysOnTheSecondChangePastThirtyPercentOncePerShowing) {
    TestWorld world;
    GameObject& list = world.create_object("List");
    auto& view = list.add_component<platform::ScrollRect>();
    auto& script = list.add_component<ScrollScript>();
    platform::SoundDescription scroll_sound;
    scroll_sound.name = "scroll";
    scroll_sound.duration = 10;
    world.system<platform::AudioClips>().add(scroll_sound);
    GameObject& sound = world.create_object("Sound");
    auto& source = sound.add_component<platform::AudioSource>();
    source.play_on_awake = false;
    source.clip = platform::AudioClip("scroll");
    script.audioSource = sound;
    world.step();
    const auto scroll_to = [&](float position) {
        view.set_horizontal_normalized_position(position);
        script.CheckHorizontalValue();
    };

    scroll_to(0.2f);
    scroll_to(0.1f);
    scroll_to(0.3f);  // not above 0.3
    EXPECT_FALSE(script.canPlay);
    scroll_to(0.5f);  // arms
    EXPECT_FALSE(source.is_playing());
    scroll_to(0.6f);  // plays
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(count_lines(world, "toont toont"), 1);
    scroll_to(0.7f);
    EXPECT_EQ(count_lines(world, "toont toont"), 1);

    list.set_active(false);
    list.set_active(true);
    EXPECT_FALSE(script.canPlay);
    EXPECT_FALSE(script.isPlayed);
    scroll_to(0.8f);
    scroll_to(0.9f);
    EXPECT_EQ(count_lines(world, "toont toont"), 2);
}

}  // namespace
}  // namespace game
