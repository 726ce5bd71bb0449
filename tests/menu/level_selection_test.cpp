// Level selection: the saved count opens the level buttons at menu entry, only open buttons
// start a level, and completed levels show their stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "menu/rating_script.h"
#include "platform/ui/button.h"
#include "tests/core/level_fixture.h"
#include "tests/menu/menu_fixture.h"

namespace {

using game::MMController;
using menu_testing::interactable;
using menu_testing::kLevelButtons;
using menu_testing::MenuTest;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

struct UnlockCase {
    std::optional<int> saved;  // "LevelsUnlocked", or absent
    int open;                  // buttons opened
    friend void PrintTo(const UnlockCase& c, std::ostream* os) {
        *os << "LevelsUnlocked " << testing::PrintToString(c.saved);
    }
};

// One fixture serves both the TEST_P and the plain TEST_F cases below; GetParam() may be called
// only in the TEST_P one, since the others carry no parameter.
class LevelUnlocking : public MenuTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlocking, OpensTheButtonsUpToTheSavedCount) {
    const UnlockCase& c = GetParam();
    if (c.saved) prefs().set_int(game::keys::kLevelsUnlocked, *c.saved);
    load();
    // load() has already run the menu's first frame. Zeroing the time scale and clearing the log
    // here means that the scale of 1 and the log lines checked below can come only from the direct
    // Start_MainMenu() call.
    world->set_time_scale(0);
    world->log().clear();
    menu.controller->Start_MainMenu();

    EXPECT_EQ(world->time().scale, 1);
    // The controller keeps the number as saved, so 900 stays 900 and -3 stays -3; only the opening
    // of buttons stops at the ends of the list.
    EXPECT_EQ(menu.controller->LevelsUnlocked, c.saved.value_or(1));
    std::vector<std::string> lines;
    for (int i = 0; i < kLevelButtons; ++i) {
        EXPECT_EQ(interactable(menu.level_buttons[i]), i < c.open) << "level " << i + 1;
        // The lock's own flag is read, so the result does not depend on whether the level panel is
        // showing. With 4 saved, indexes 0 to 3 have lost their lock and index 4 still has it.
        EXPECT_EQ(menu.level_buttons[i]->transform().find("Lock")->game_object().active_self(), i >= c.open)
            << "lock of level " << i + 1;
        if (i < c.open) lines.push_back("unlocked " + std::to_string(i));
    }
    // The match is exact in order and length: 4 saved must log "unlocked 0" to "unlocked 3" and
    // nothing else, and 0 or -3 must leave the log empty.
    EXPECT_THAT(world->log().lines(), ElementsAreArray(lines));
}

INSTANTIATE_TEST_SUITE_P(SavedCounts, LevelUnlocking,
                         ::testing::Values(UnlockCase{std::nullopt, 1}, UnlockCase{4, 4},
                                           UnlockCase{0, 0}, UnlockCase{-3, 0},
                                           UnlockCase{kLevelButtons, kLevelButtons},
                                           UnlockCase{900, kLevelButtons}));

// Both calls act on the same scene, so the third button, opened by the count of 3, must survive
// the later count of 1. A reload would hide this, because it builds new, closed buttons.
TEST_F(LevelUnlocking, ButtonsAreOpenedNeverClosed) {
    prefs().set_int(game::keys::kLevelsUnlocked, 3);
    load();
    menu.controller->Start_MainMenu();
    prefs().set_int(game::keys::kLevelsUnlocked, 1);
    menu.controller->Start_MainMenu();
    EXPECT_TRUE(interactable(menu.level_buttons[2]));
}

// No count is saved, so level 1 alone is open.
TEST_F(LevelUnlocking, OnlyAnOpenButtonStartsItsLevel) {
    load();
    for (int n = 1; n <= kLevelButtons; ++n) {
        auto* button = menu.level_buttons[n - 1]->get_component<platform::Button>();
        // `n` is captured by value because the listener runs after the loop has ended; each button
        // then passes its own level number.
        button->onClick.add_listener([this, n] { menu.controller->LoadLevel(n); });
    }
    // The fixture builds the panel and its items inactive. They are switched on so that level 2's
    // click is refused because of the button's closed state and not because it is hidden.
    menu.level_panel->set_active(true);
    for (const auto& item : menu.ls_items) item->set_active(true);
    menu.controller->Start_MainMenu();
    menu.level_buttons[1]->get_component<platform::Button>()->click();
    // Three seconds is longer than the 2.1 in which level 1 loads below, so a delayed start of
    // level 2 would show up here.
    world->step_seconds(3);
    EXPECT_EQ(scene(), game::scenes::kMainMenu);
    EXPECT_EQ(MMController::currentLevel, 0);
    EXPECT_THAT(core_testing::analytics(*world), Not(Contains("engine:MainMenu:LoadLevel2")));

    menu.level_buttons[0]->get_component<platform::Button>()->click();
    world->step_seconds(2.1);
    EXPECT_EQ(scene(), "1");
    EXPECT_EQ(MMController::currentLevel, 1);
}

// A star group of three stars, the way a level button carries it.
class Stars : public ::testing::Test {
protected:
    // Saved keys must be written before this call, because it loads the scene and runs its first
    // frame. The stars start hidden, so a star that shows afterwards was switched on by
    // RatingScript.
    platform::GameObject& group(int level, int stars_no, int children = 3) {
        world.scenes.add("menu", [=, this](platform::Scene& scene) {
            platform::GameObject& g = scene.create_object("Stars");
            auto& rating = g.add_component<game::RatingScript>();
            rating.levelNo = level;
            rating.starsNo = stars_no;
            for (int i = 0; i < children; ++i) {
                platform::GameObject& star = scene.create_object("Star" + std::to_string(i));
                star.transform().set_parent(&g.transform(), false);
                star.set_active(false);
            }
            group_ = g;
        });
        world.load_scene("menu");
        world.step();
        return *group_;
    }
    // Each star's own flag is read in child order, so switching off the whole group would not by
    // itself turn an entry false.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (platform::Transform* t : group_->transform().children())
            out.push_back(t->game_object().active_self());
        return out;
    }

    testing_support::TestWorld world;
    platform::Ref<platform::GameObject> group_;
};

struct StarCase {
    std::optional<int> completed;  // the level's "completed" key, or absent
    int level, stars_no, children;
    std::vector<bool> shown;
    friend void PrintTo(const StarCase& c, std::ostream* os) {
        *os << "level " << c.level << " completed " << testing::PrintToString(c.completed) << ", "
            << c.stars_no << " stars of " << c.children;
    }
};

class StarsByCompletion : public Stars, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsByCompletion, ShowOnlyForACompletedLevel) {
    const StarCase& c = GetParam();
    if (c.completed) world.prefs().set_int(game::keys::completed(c.level), *c.completed);
    group(c.level, c.stars_no, c.children);
    EXPECT_EQ(shown(), c.shown);
}

// Of the tested values only a completed key of exactly 1 shows stars; 0, 2 and an absent key leave
// them hidden.
INSTANTIATE_TEST_SUITE_P(
    Completion, StarsByCompletion,
    ::testing::Values(
        StarCase{1, 5, 3, 3, {true, true, true}},
        StarCase{std::nullopt, 5, 3, 3, {false, false, false}},
        StarCase{2, 5, 3, 3, {false, false, false}}, StarCase{0, 5, 3, 3, {false, false, false}},
        // The first starsNo children, in child order; all of them when there are fewer.
        StarCase{1, 5, 2, 3, {true, true, false}}, StarCase{1, 5, 3, 2, {true, true}},
        StarCase{1, 5, -1, 3, {false, false, false}},
        // levelNo 0 turns the group off, even with a completed0 key.
        StarCase{1, 0, 3, 3, {false, false, false}}));

}  // namespace
