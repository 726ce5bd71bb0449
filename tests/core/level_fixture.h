#pragma once
// A small level scene built in code: the gameplay screen on a canvas with its panels and texts,
// the level manager on "GameManagerPrefab", a main camera with the listener, the ticking sound,
// a chase camera, three vehicles and, when asked, the ad facade. Tests drive it through the
// test world and read the panels, texts, preferences, analytics, ad calls and log.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_manager_script.h"
#include "core/saved_state.h"
#include "core/ui_controller.h"
#include "platform/game_statics.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "tests/support/test_world.h"

namespace platform {
class AudioListener;
class AudioSource;
class BikeController;
class Button;
class Camera;
class CarChaseCamera;
class Text;
}  // namespace platform

namespace core_testing {

using platform::GameObject;
using platform::Ref;

struct LevelOptions {
    std::string scene = "3";  // numbered levels are named by their number
    bool with_ads = true;
    bool with_tutorial = true;
    bool with_timer_tick = true;
    float clock = 90;
    bool allow_timer = true;
    game::GameManagerScript::LevelType type = game::GameManagerScript::LevelType::Transport;
    int first_vehicle_kind = 1;  // VehicleType of Vehicles[0]
    int total_enemies = 3;
    bool explode = false;
};

// Handles into the built scene.
struct Level {
    Ref<game::UIController> ui;
    Ref<game::GameManagerScript> gm;
    Ref<GameObject> in_game_ui, pause_panel, complete_panel, failed_panel, brief_panel, start_panel, mid_brief,
        loading, tutorial_panel, tilt, airbrakes, throttle, extra_time, show_coins, timer_tick, explosion, show_cam,
        cine_camera, reset_button_object;
    Ref<platform::Text> coins_text, drift_text, text1, total_coins, total_coins_f, fail_reason, timer_text,
        show_coins_text;
    Ref<platform::AudioSource> click_source, tick_source;
    Ref<platform::AudioListener> listener;
    Ref<platform::Button> reset_button;
    Ref<platform::CarChaseCamera> chase;
    Ref<platform::Camera> cine;
    Ref<platform::BikeController> bike;
    std::vector<Ref<GameObject>> vehicles;
};

// Builds `level` into a scene of the world's code scenes.
void add_level_scene(testing_support::TestWorld& world, const LevelOptions& options, Level& level);
// A scene named "NewMainMenu" with nothing in it, so the ways out of a level have somewhere to go.
void add_menu_scene(testing_support::TestWorld& world);

// The ad facade's requests as they reached the ad service, oldest first: "banner 1",
// "interstitial 6" (an interstitial asked for, whether one was ready or not), "hide". Preloads
// for the default placement are left out.
std::vector<std::string> ad_requests(platform::World& world);
// Real time of the first banner or interstitial request matching `request`, or -1.
double ad_request_time(platform::World& world, const std::string& request);

// "name/parameter/value" of analytics events and "engine:name" of engine events, oldest first.
std::vector<std::string> analytics(platform::World& world);

// A fresh world with a level scene, a menu scene and fresh statics; the level is loaded and its
// first frame has run.
class LevelTest : public ::testing::Test {
protected:
    // Each test starts as a fresh run of the game.
    void SetUp() override { platform::reset_game_statics(); }
    void TearDown() override { platform::reset_game_statics(); }

    void load(const LevelOptions& options = {});
    platform::Preferences& prefs() { return world->prefs(); }
    int coins() { return prefs().get_int(game::keys::kGetCoins, 0); }
    bool active(const Ref<GameObject>& o) const { return o && o->active_self(); }

    // The game's own sounds, so the clips the screen plays are known.
    std::unique_ptr<testing_support::TestWorld> world = std::make_unique<testing_support::TestWorld>(
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    Level level;
};

}  // namespace core_testing
