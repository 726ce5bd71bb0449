#pragma once
// A small menu scene built in code: the menu controller with its panels, animated items, level
// buttons, fade overlay, quality buttons, coin texts, stars and cameras; when asked, the entry
// overlay with its backdrop, disclaimer and fade panel, and the ad facade. Empty level scenes
// "1" to "10" and a stunt scene give the menu somewhere to go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/saved_state.h"
#include "menu/mm_controller.h"
#include "platform/game_statics.h"
#include "platform/prefs/preferences.h"
#include "tests/support/test_world.h"

namespace platform {
class Button;
class Image;
class Text;
class TweenToggle;
}  // namespace platform

namespace game {
class loading;
}

namespace menu_testing {

using platform::GameObject;
using platform::Ref;

inline constexpr const char* kStuntScene = "StuntYard";
inline constexpr int kLevelButtons = 5;

struct MenuOptions {
    bool with_ads = true;
    bool with_entry_overlay = false;
    bool with_exit_prompt = false;
    // The delays of the main menu's animated items.
    std::vector<float> item_delays = {0, 0.2f, 0.4f};
};

// Handles into the built scene; rebuilt each time the menu scene loads.
struct Menu {
    Ref<game::MMController> controller;
    Ref<GameObject> controller_object, main_camera, car_camera, mm_panel, level_type_panel,
        car_select_panel, stunt_start, level_panel, settings_panel, loading_panel, daily_panel,
        fade_panel;
    std::vector<Ref<GameObject>> mm_items, ls_items, level_buttons, stars;
    Ref<platform::Button> low_q, high_q;
    Ref<platform::Text> quality_label;
    Ref<platform::Text> coins_text, coins_text_car;
    // The entry overlay, when built.
    Ref<game::loading> entry;
    Ref<platform::Image> backdrop;
    Ref<GameObject> disclaimer, disclaimer_text, entry_fade;
    // The exit prompt's panel, when built.
    Ref<GameObject> exit_panel;
};

// A new object of the scene under `parent`, active or not.
GameObject& child(platform::Scene& scene, GameObject& parent, const std::string& name,
                  bool active = true);

// Open (or opening) per the tween's last call; a tween that was never toggled reads as open
// when its object is active.
bool covering(const Ref<GameObject>& overlay);
bool interactable(const Ref<GameObject>& button);

class MenuTest : public ::testing::Test {
protected:
    // Each test starts as a fresh run of the game.
    void SetUp() override { platform::reset_game_statics(); }
    void TearDown() override { platform::reset_game_statics(); }

    // Registers the scenes and loads the menu; its first frame has run afterwards.
    void load(const MenuOptions& options = {});
    // Loads the menu scene again, as a return from a level does.
    void reload();

    platform::Preferences& prefs() { return world->prefs(); }
    static bool active(const Ref<GameObject>& o) { return o && o->active_in_hierarchy(); }
    std::string scene() const { return world->active_scene_name(); }
    int clicks();
    std::vector<std::string> urls();

    std::unique_ptr<testing_support::TestWorld> world =
        std::make_unique<testing_support::TestWorld>(
            platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    MenuOptions options_;
    Menu menu;
};

}  // namespace menu_testing
