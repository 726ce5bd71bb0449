// The menu's layout on screens of several shapes: the buttons along the bottom of the showroom
// and of level selection stay clear of the banner, the showroom's messages clear of its
// statistics, and the exit prompt's words and buttons sit on its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/json_scene_source.h"
#include "platform/game_object.h"
#include "platform/services/banner_strip.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Rect;

struct Screen {
    int width, height;
    friend void PrintTo(const Screen& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class MenuLayout : public ::testing::TestWithParam<Screen> {
protected:
    // The order matters: the JSON assets must be in place before the scene is loaded from them,
    // and the screen size is set before the first frame so that frame already runs at the tested
    // shape. A failed assertion here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::use_json_assets(world, error)) << error;
        world.system<platform::GuiSystem>().set_screen_size(GetParam().width, GetParam().height);
        world.load_scene("NewMainMenu");
        world.step();
    }

    // The object at "Root/Child/...", shown or hidden.
    GameObject& object(const std::string& path) {
        // "Canvas/LevelSelection" splits into the root "Canvas" and the child path
        // "LevelSelection". The path needs a slash: without one, npos + 1 wraps to 0 and the whole
        // name is looked up again below the root.
        const std::size_t slash = path.find('/');
        GameObject* root = world.find(path.substr(0, slash));
        platform::Transform* found =
            root ? root->transform().find(path.substr(slash + 1)) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        // The helper returns a reference, so it can't use ASSERT. A missing path is recorded as a
        // failure and a substitute object lets the test run on.
        return found ? found->game_object() : world.create_object("missing");
    }

    // Where an object is drawn, in screen pixels.
    Rect on_screen(const GameObject& o) {
        // The canvas is looked for on the topmost ancestor alone, since its scale applies to
        // everything below it.
        const platform::Transform* root = &o.transform();
        while (root->parent()) root = root->parent();
        const auto* canvas = root->game_object().get_component<platform::Canvas>();
        // Layout rectangles are in canvas units. At a scale of 1.5, x 100 and width 200 become 150
        // and 300 pixels; a root without a canvas counts as unscaled.
        const float s = canvas ? canvas->scale_factor() : 1;
        const Rect r = platform::layout_rect(o);
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }

    // Rectangles that merely share an edge do not overlap, because their common part has no width
    // or no height.
    static bool overlap(const Rect& a, const Rect& b) {
        const Rect both = platform::intersect(a, b);
        return both.width > 0 && both.height > 0;
    }
    // Within a hundredth of a pixel, for the rounding of scaled layouts.
    static bool inside(const Rect& inner, const Rect& outer) {
        constexpr float e = 0.01f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e &&
               inner.x_max() <= outer.x_max() + e && inner.y_max() <= outer.y_max() + e;
    }

    testing_support::TestWorld world{
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0}};
};

TEST_P(MenuLayout, NoButtonOfTheShowroomOrLevelSelectionLiesUnderTheBanner) {
    const Rect banner = platform::banner_strip(0, GetParam().width, GetParam().height);
    int checked = 0;
    for (const char* panel : {"Canvas/CarSelectPanel", "Canvas/LevelSelection"}) {
        // Shown, so the buttons slide to where they stay.
        object(panel).set_active(true);
        // Positions are measured after a second of frames, when the slide-in is over; measured
        // earlier they would be those of a button on its way.
        world.step_seconds(1);
        std::vector<platform::Button*> buttons;
        object(panel).get_components_in_children(buttons, true);
        for (auto* button : buttons) {
            ++checked;
            EXPECT_FALSE(overlap(on_screen(button->game_object()), banner))
                << button->game_object().name();
        }
    }
    // Guards against an empty pass: if the panels held no buttons, the loop above would check
    // nothing and still succeed. The count runs over both panels together.
    EXPECT_GT(checked, 10);
}

TEST_P(MenuLayout, TheShowroomsMessagesLeaveItsStatisticsFree) {
    const Rect statistics = on_screen(object("Canvas/CarSelectPanel/Showroom/Statistics"));
    for (const char* message : {"NotEnoughCoins", "NewCarsUnlocked"})
        EXPECT_FALSE(
            overlap(on_screen(object(std::string("Canvas/CarSelectPanel/Showroom/") + message)),
                    statistics))
            << message;
}

TEST_P(MenuLayout, TheExitPromptsTitleAndButtonsSitOnItsBox) {
    // The parts are siblings of the box under ExitPanel, not its children, so the hierarchy does
    // not tie their positions to it.
    const Rect box = on_screen(object("ExitCanvas/ExitPanel/Box"));
    for (const char* part : {"Title", "YesButton", "NoButton"})
        EXPECT_TRUE(inside(on_screen(object(std::string("ExitCanvas/ExitPanel/") + part)), box))
            << part;
}

// The width-to-height ratios run from 1.33 (800x600) to 2.22 (2400x1080).
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Screen{960, 640}, Screen{1280, 720}, Screen{800, 600},
                                           Screen{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
