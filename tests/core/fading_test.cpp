// The fade overlay's companion: it toggles its panel on the first frame and on every FadeInOut.
#include <gtest/gtest.h>

#include "core/fading.h"
#include "platform/ui/tween_toggle.h"
#include "tests/support/test_world.h"

namespace {

using testing_support::TestWorld;

TEST(Fading, OpensThePanelOnItsFirstFrameAndTogglesItOnEachCall) {
    TestWorld world;
    platform::GameObject& panel = world.create_object("Fade");
    auto& tween = panel.add_component<platform::TweenToggle>();
    panel.set_active(false);
    auto& fading = world.create_object("Fader").add_component<game::Fading>();
    // Has to be set before the first step, because that is when the panel is opened.
    fading.panelTween = tween;

    world.step();
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(tween.opening());

    fading.FadeInOut();
    EXPECT_FALSE(tween.opening());
    // The panel goes off when the closing tween is done, so this waits its duration and 0.1 s
    // more; opening, below, switches it on within the call.
    world.step_seconds(tween.duration + 0.1);
    EXPECT_FALSE(panel.active_self());

    fading.FadeInOut();
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(tween.opening());
}

}  // namespace
