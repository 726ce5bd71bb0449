/*
 * Checks tweens by stepping a world in frames of 1/60 s and comparing their progress with the
 * frames gone by. A factor runs from 0 at the start value to 1 at the end value, and reversing
 * continues from the current factor instead of jumping. Toggles use it to open and close panels;
 * the rotation and position tweens write the blended value to their object. Tests often step one
 * frame more than a duration needs, so that rounding in the summed frame times cannot leave a
 * tween just short of its end.
 */
#include <gtest/gtest.h>

#include "platform/ui/tween_position.h"
#include "platform/ui/tween_rotation.h"
#include "platform/ui/tween_toggle.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::TweenToggle;
using platform::Vec3;
using testing_support::TestWorld;

class TweenToggleFixture : public ::testing::Test {
protected:
    // The panel is shown or hidden last, with the component already in place, so the tests start
    // from an authored state in which no toggle has yet happened.
    TweenToggle& panel(bool active) {
        GameObject& o = world.create_object("Panel");
        auto& t = o.add_component<TweenToggle>();
        t.duration = 0.5f;  // 30 frames of 1/60 s
        o.set_active(active);
        return t;
    }
    TestWorld world;
};

TEST_F(TweenToggleFixture, EachToggleOpensOrClosesOppositeToThePreviousOneAndClosedPanelsHide) {
    TweenToggle& t = panel(false);
    world.set_time_scale(0);  // panels animate while the game is frozen
    t.toggle();
    EXPECT_TRUE(t.game_object().active_self());
    EXPECT_TRUE(t.opening());
    EXPECT_FLOAT_EQ(t.factor(), 0);
    world.step(15);
    // 15 of 30 frames is half way. The tolerance of 0.04 allows for one frame either way, as a
    // frame is worth about 0.033.
    EXPECT_NEAR(t.factor(), 0.5f, 0.04f);
    world.step(16);
    EXPECT_FLOAT_EQ(t.factor(), 1);
    EXPECT_FALSE(t.playing());

    t.toggle();
    EXPECT_FALSE(t.opening());
    world.step(29);
    // The panel must stay active while it closes, or the animation would not be seen. It is still
    // there after 29 frames and hidden after 31.
    EXPECT_TRUE(t.game_object().active_self());
    world.step(2);
    EXPECT_FALSE(t.game_object().active_self());  // the close animation ended

    t.toggle();  // hidden again, so it opens from closed
    EXPECT_TRUE(t.opening());
    EXPECT_FLOAT_EQ(t.factor(), 0);
}

TEST_F(TweenToggleFixture, AuthoredOpenPanelClosesFirstAndReversesMidway) {
    TweenToggle& t = panel(true);
    world.step();
    t.toggle();
    // A panel that starts out visible counts as open, so its first toggle closes it.
    EXPECT_FALSE(t.opening());
    world.step(12);
    const float partway = t.factor();
    // 12 of 30 frames should leave about 0.6. The exact value is kept so that the next checks can
    // show the reopening starts there.
    EXPECT_LT(partway, 1);
    t.toggle();  // opens again from where the closing stood
    EXPECT_TRUE(t.opening());
    world.step();
    EXPECT_GT(t.factor(), partway);
    world.step(30);
    EXPECT_TRUE(t.game_object().active_self());
    EXPECT_FLOAT_EQ(t.factor(), 1);
}

TEST_F(TweenToggleFixture, PlayOnEnableOpensFromClosedEachTimeThePanelIsShown) {
    TweenToggle& t = panel(false);
    // Set while the panel is hidden, so the activation on the next line is the first to start the
    // tween.
    t.playOnEnable = true;
    t.game_object().set_active(true);
    EXPECT_TRUE(t.playing());
    EXPECT_FLOAT_EQ(t.factor(), 0);
    world.step(40);
    EXPECT_FLOAT_EQ(t.factor(), 1);
    t.game_object().set_active(false);
    t.game_object().set_active(true);
    // The factor had reached 1, so hiding and showing must bring it back to 0 before any frame
    // runs.
    EXPECT_FLOAT_EQ(t.factor(), 0);
    EXPECT_TRUE(t.opening());
}

TEST(TweenRotation, PlaysForwardInReverseAndResetsToTheBeginning) {
    TestWorld world;
    GameObject& gate = world.create_object("Gate");
    auto& tween = gate.add_component<platform::TweenRotation>();
    tween.from = {0, 0, 0};
    tween.to = {0, 90, 0};
    tween.duration = 1;
    world.step(30);
    EXPECT_FLOAT_EQ(tween.factor(), 0);  // stands still until told

    tween.play_forward();
    world.step(30);
    // Half of the 60 frames gives half of 90 degrees. Ten frames back leave 20 of 60, which is 30
    // degrees.
    EXPECT_NEAR(gate.transform().local_euler_angles().y, 45, 0.1);
    tween.play_reverse();  // closes from where the opening stood
    world.step(10);
    EXPECT_NEAR(gate.transform().local_euler_angles().y, 30, 0.1);
    world.step(30);
    EXPECT_FLOAT_EQ(tween.factor(), 0);
    EXPECT_FALSE(tween.playing());

    // The short way back from a yaw of 300: blend the angles to 360.
    tween.from = {0, 300, 0};
    tween.to = {0, 360, 0};
    tween.reset_to_beginning();
    // The reset writes the start value to the transform at once, without waiting for a frame.
    EXPECT_NEAR(gate.transform().local_euler_angles().y, 300, 0.1);
    tween.play_forward();
    world.step(30);
    EXPECT_NEAR(gate.transform().local_euler_angles().y, 330, 0.1);
    world.step(31);
    // A yaw of 360 may be read back as about 0 or just under 360. Adding 0.05 before the remainder
    // brings both close to 0.05: 359.98 becomes 360.03 and then 0.03.
    EXPECT_NEAR(std::fmod(gate.transform().local_euler_angles().y + 0.05, 360.0), 0.05, 0.1);
}

TEST(TweenRotation, ScaledTweenStandsStillWhileTimeIsFrozen) {
    TestWorld world;
    auto& tween = world.create_object("Rig").add_component<platform::TweenRotation>();
    tween.to = {0, 90, 0};
    // Ties the tween to game time, so 30 frames at scale 0 add nothing and the next 30 at scale 1
    // bring it half way.
    tween.ignoreTimeScale = false;
    world.set_time_scale(0);
    tween.play_forward();
    world.step(30);
    EXPECT_FLOAT_EQ(tween.factor(), 0);
    world.set_time_scale(1);
    world.step(30);
    EXPECT_NEAR(tween.factor(), 0.5f, 0.02f);
}

TEST(TweenPosition, MovesAUiObjectsAnchoredPositionAndAnyOtherObjectsLocalPosition) {
    TestWorld world;
    GameObject& panel = world.create_object("ButtonPanel");
    auto& rect = panel.add_component<platform::UiRect>();
    auto& slide = panel.add_component<platform::TweenPosition>();
    slide.from = {-300, 20, 0};
    slide.to = {0, 20, 0};
    slide.duration = 0.5f;
    slide.playOnEnable = true;
    GameObject& prop = world.create_object("Prop");
    auto& bump = prop.add_component<platform::TweenPosition>();
    bump.from = {0, 0, 0};
    bump.to = {0, 2, 0};
    bump.duration = 0.5f;

    panel.set_active(false);
    panel.set_active(true);  // slides in from the left each time it is shown
    // Showing the panel applies the start position straight away, before the first step.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -300);
    // This tween doesn't play on enable, so it has to be started by hand.
    bump.reset_to_beginning();
    bump.play_forward();
    world.step(31);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 20);
    EXPECT_FLOAT_EQ(prop.transform().local_position().y, 2);
    // With a UiRect present the tween writes to the anchored position and leaves the transform
    // alone.
    EXPECT_FLOAT_EQ(panel.transform().local_position().x, 0);
}

}  // namespace
