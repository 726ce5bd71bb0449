/*
 * Builds the menu scene for the tests and loads it into their world. MenuTest::load() stores the
 * options and registers a builder, which the world runs again at each load of the menu scene. The
 * builder first creates the objects and records them in Menu, then hands the same objects to the
 * controller, and last adds the optional overlay, exit prompt and ads. reload() reuses that
 * registration, so load() has to come first. The remaining functions only read state: overlay and
 * button flags, played sounds and requested addresses.
 */
#include "tests/menu/menu_fixture.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_toggle.h"
#include "services/ads_manager.h"
#include "shell/exit.h"
#include "shell/loading.h"
#include "tests/core/level_fixture.h"
#include "ui/play_ui_anim.h"

namespace menu_testing {

// The active flag is set before the caller adds components, so those of an inactive child are
// added to an object that is already off.
GameObject& child(platform::Scene& scene, GameObject& parent, const std::string& name,
                  bool active) {
    GameObject& o = scene.create_object(name);
    o.transform().set_parent(&parent.transform(), false);
    o.set_active(active);
    return o;
}

namespace {

// A menu item: closed until its PlayUIAnim first plays.
GameObject& item(platform::Scene& scene, GameObject& parent, const std::string& name, float delay) {
    GameObject& o = child(scene, parent, name, false);
    o.add_component<platform::TweenToggle>().duration = 0.25f;
    o.add_component<game::PlayUIAnim>().delay = delay;
    return o;
}

// The steps run in order of need: the controller takes handles to panels made before it, and the
// entry overlay takes the controller's object.
void build(platform::Scene& scene, const MenuOptions& options, Menu& m) {
    // Old handles are dropped before the rebuild. Without this the lists would grow with each
    // load: after one reload `level_buttons` would hold ten entries, the first five from the
    // previous scene.
    m = Menu{};
    GameObject& main_camera = scene.create_object("MenuCamera");
    m.main_camera = main_camera;

    GameObject& canvas = scene.create_object("Canvas");
    // Stays null when the overlay is not wanted, and is tested again further down, where its
    // component can be attached once the controller exists.
    GameObject* overlay = nullptr;
    if (options.with_entry_overlay) {
        overlay = &child(scene, canvas, "EntryOverlay");
        m.backdrop = overlay->add_component<platform::Image>();
        GameObject& disclaimer = child(scene, *overlay, "Disclaimer");
        m.disclaimer = disclaimer;
        m.disclaimer_text = child(scene, disclaimer, "Text");
    }

    GameObject& mm_panel = child(scene, canvas, "MainMenuPanel", false);
    m.mm_panel = mm_panel;
    for (std::size_t i = 0; i < options.item_delays.size(); ++i)
        m.mm_items.push_back(
            item(scene, mm_panel, "MMItem" + std::to_string(i), options.item_delays[i]));
    GameObject& coins = child(scene, mm_panel, "Coins");
    m.coins_text = coins.add_component<platform::Text>();

    m.level_type_panel = child(scene, canvas, "LevelTypePanel", false);
    GameObject& car_select = child(scene, canvas, "CarSelectPanel", false);
    m.car_select_panel = car_select;
    // As in the menu scene: the showroom's camera rig lives inside the car-select panel.
    m.car_camera = child(scene, car_select, "CarCamera", false);
    m.stunt_start = child(scene, car_select, "StuntStartButton");
    m.coins_text_car = child(scene, car_select, "Coins").add_component<platform::Text>();

    GameObject& levels = child(scene, canvas, "LevelSelection", false);
    m.level_panel = levels;
    m.ls_items.push_back(item(scene, levels, "Title", 0));
    // The level buttons are children of this item, so they are active in the hierarchy only when
    // both the panel and this item are on.
    GameObject& buttons = item(scene, levels, "Levels", 0.1f);
    m.ls_items.push_back(buttons);
    // Names count from 1 and the list from 0, so "Level1" is level_buttons[0]. Each button starts
    // closed with its lock showing, so an open one was opened by the code under test.
    for (int n = 1; n <= kLevelButtons; ++n) {
        GameObject& b = child(scene, buttons, "Level" + std::to_string(n));
        b.add_component<platform::Button>().interactable = false;
        child(scene, b, "Lock");
        m.level_buttons.push_back(b);
    }

    GameObject& settings = child(scene, canvas, "SettingsPanel", false);
    m.settings_panel = settings;
    settings.add_component<platform::TweenToggle>();
    m.low_q = child(scene, settings, "Low").add_component<platform::Button>();
    m.high_q = child(scene, settings, "High").add_component<platform::Button>();
    m.quality_label = child(scene, settings, "QualityLabel").add_component<platform::Text>();
    m.loading_panel = child(scene, canvas, "LoadingPanel", false);
    m.daily_panel = child(scene, canvas, "DailyRewardPanel", false);
    GameObject& rating = child(scene, canvas, "Rating");
    // The stars start hidden under an active parent, so their own flags decide whether they show.
    for (int i = 0; i < 3; ++i)
        m.stars.push_back(child(scene, rating, "Star" + std::to_string(i), false));
    GameObject& fade = child(scene, canvas, "FadePanel", false);
    fade.add_component<platform::TweenToggle>().duration = 0.4f;
    m.fade_panel = fade;

    GameObject& controller_object = scene.create_object("MenuController");
    m.controller_object = controller_object;
    // The source shares the controller's object and does not play on awake. The controller's sound
    // below is also named "click", the name MenuTest::clicks() counts.
    auto& click = controller_object.add_component<platform::AudioSource>();
    click.play_on_awake = false;
    auto& c = controller_object.add_component<game::MMController>();
    m.controller = c;
    c.Button_Sound = platform::AudioClip("click");
    // The lists are copied in the order Menu holds them, so an index means the same item or level
    // in the controller and in a test.
    for (const auto& i : m.mm_items) c.MMItems.push_back(i);
    c.MMPanel = m.mm_panel;
    for (const auto& i : m.ls_items) c.LSItems.push_back(i);
    c.TransportMissionPanel = m.level_panel;
    c.FadePanel = m.fade_panel;
    for (const auto& b : m.level_buttons) c.allLevels.push_back(b);
    c.loading = m.loading_panel;
    c.SettingsPanel = m.settings_panel;
    c.lowQ = m.low_q;
    c.highQ = m.high_q;
    c.qualityLabel = m.quality_label;
    c.LevelTypePanel = m.level_type_panel;
    c.coinstext = m.coins_text;
    c.coinstextCar = m.coins_text_car;
    c.CarSelectPanel = m.car_select_panel;
    c.stuntStartButton = m.stunt_start;
    for (const auto& s : m.stars) c.star_Img.push_back(s);
    c.dailyRewardPanel = m.daily_panel;
    c.mainCamera = m.main_camera;
    c.carCamera = m.car_camera;

    if (overlay) {
        // Drawn last, so it covers the menu until its first toggle opens the view.
        GameObject& entry_fade = child(scene, canvas, "EntryFade");
        entry_fade.add_component<platform::TweenToggle>().duration = 0.6f;
        entry_fade.add_component<game::PlayUIAnim>();
        m.entry_fade = entry_fade;
        auto& entry = overlay->add_component<game::loading>();
        m.entry = entry;
        // Despite its name, this field receives the controller's object and not the main menu
        // panel.
        entry.Mainmenu = controller_object;
        entry.fadePanel = entry_fade;
        entry.disclaimer = m.disclaimer;
    }

    if (options.with_exit_prompt) {
        GameObject& panel = child(scene, canvas, "ExitPanel", false);
        panel.add_component<platform::TweenToggle>();
        m.exit_panel = panel;
        // The component sits on an active object of its own, outside the panel, so it does not go
        // inactive with the panel it refers to.
        scene.create_object("ExitPrompt").add_component<game::exit>().ExitPanel = panel;
    }

    if (options.with_ads) scene.create_object("Ads").add_component<game::AdsManager>();
}

}  // namespace

// A missing overlay, one with an inactive parent, or one without a tween counts as not covering.
// For the rest the tween's direction decides, so an overlay that has begun to close already reads
// as false.
bool covering(const Ref<GameObject>& overlay) {
    if (!overlay || !overlay->active_in_hierarchy()) return false;
    auto* tween = overlay->get_component<platform::TweenToggle>();
    return tween && tween->opening();
}

// A missing object and one without a Button read the same as a closed button. Only the button's
// flag is looked at, so an open button on a hidden panel still gives true.
bool interactable(const Ref<GameObject>& button) {
    auto* b = button ? button->get_component<platform::Button>() : nullptr;
    return b && b->interactable;
}

void MenuTest::load(const MenuOptions& options) {
    // The builder reads this copy at every later load. The argument may be a temporary, as the
    // default one is, and would be gone by the time reload() runs.
    options_ = options;
    // Level 1 is third in the list, after the splash and the menu. Levels 4 to 10 and the stunt
    // scene are registered below but not listed here.
    world->set_build_list({"Splash", std::string(game::scenes::kMainMenu), "1", "2", "3"});
    world->scenes.add(std::string(game::scenes::kMainMenu),
                      [this](platform::Scene& scene) { build(scene, options_, menu); });
    for (int n = 1; n <= 10; ++n)
        world->scenes.add(std::to_string(n),
                          [](platform::Scene& scene) { scene.create_object("Level"); });
    world->scenes.add(kStuntScene, [](platform::Scene& scene) { scene.create_object("Stunts"); });
    world->load_scene(game::scenes::kMainMenu);
    // Runs the first frame, so preferences meant for the menu's start must be written before
    // load().
    world->step();
}

// The world and its preferences are kept, and game statics are not reset here, so state carries
// over as between two visits to the menu. `menu` is refilled; handles copied from it earlier still
// refer to the old scene.
void MenuTest::reload() {
    world->load_scene(game::scenes::kMainMenu);
    world->step();
}

// Counts over the mixer's whole record, so clicks from before a reload() are not taken off here.
int MenuTest::clicks() {
    int n = 0;
    for (const auto& p : world->system<platform::AudioMixer>().played()) n += p.clip == "click";
    return n;
}

// Returns copies of the addresses in the order the device lists its requests, so a test can check
// both which were opened and how often.
std::vector<std::string> MenuTest::urls() {
    std::vector<std::string> out;
    for (const auto& r : world->system<platform::Services>().device().url_requests())
        out.push_back(r.url);
    return out;
}

}  // namespace menu_testing
