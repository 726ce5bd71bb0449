#include "tests/core/level_fixture.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/car_chase_camera.h"
#include "services/ads_manager.h"
#include "vehicles/vehicle_collision.h"

namespace core_testing {

namespace {

// The active flag is the child's own, whatever its parent's state. The coins text, for example, is
// active inside the hidden InGameUI and so appears as soon as that panel is shown.
GameObject& child(platform::Scene& scene, GameObject& parent, const char* name, bool active = true) {
    GameObject& o = scene.create_object(name);
    o.transform().set_parent(&parent.transform(), false);
    o.set_active(active);
    return o;
}

Ref<platform::Text> text_child(platform::Scene& scene, GameObject& parent, const char* name) {
    return child(scene, parent, name).add_component<platform::Text>();
}

void build(platform::Scene& scene, const LevelOptions& options, Level& l) {
    GameObject& camera = scene.create_object("Main Camera");
    camera.set_tag("MainCamera");
    l.listener = camera.add_component<platform::AudioListener>();

    GameObject& chase = scene.create_object("ChaseCamera");
    l.chase = chase.add_component<platform::CarChaseCamera>();
    GameObject& cine = scene.create_object("CineCamera");
    l.cine = cine.add_component<platform::Camera>();
    l.cine->set_enabled(false);
    l.cine_camera = cine;
    GameObject& show_cam = scene.create_object("ShowCam");
    show_cam.set_active(false);
    l.show_cam = show_cam;

    GameObject& canvas = scene.create_object("Canvas");
    auto& ui = canvas.add_component<game::UIController>();
    l.ui = ui;
    l.click_source = canvas.add_component<platform::AudioSource>();
    l.click_source->play_on_awake = false;
    l.click_source->clip = platform::AudioClip("click");
    ui.coinSound = platform::AudioClip("coin");

    GameObject& hud = child(scene, canvas, "InGameUI", false);
    l.in_game_ui = ui.InGameUI = hud;
    l.coins_text = ui.coinstext = text_child(scene, hud, "Coins");
    l.drift_text = ui.DriftText = text_child(scene, hud, "Drift");
    l.timer_text = text_child(scene, hud, "Clock");
    GameObject& reset = child(scene, hud, "ResetButton");
    l.reset_button_object = reset;
    l.reset_button = reset.add_component<platform::Button>();
    GameObject& extra = child(scene, hud, "ExtraTime", false);
    l.extra_time = ui.extraTime = extra;
    GameObject& pop = child(scene, hud, "ShowCoins", false);
    l.show_coins = ui.showCoins = pop;
    l.show_coins_text = text_child(scene, pop, "Amount");

    l.pause_panel = ui.PausePanel = child(scene, canvas, "PausePanel", false);
    GameObject& complete = child(scene, canvas, "LevelComplete", false);
    l.complete_panel = ui.LevelCompleteP = complete;
    l.text1 = ui.text1 = text_child(scene, complete, "Reward");
    l.total_coins = ui.totalCoins = text_child(scene, complete, "Total");
    GameObject& failed = child(scene, canvas, "LevelFailed", false);
    l.failed_panel = ui.LevelFailedP = failed;
    l.total_coins_f = ui.totalCoinsF = text_child(scene, failed, "Total");
    l.fail_reason = ui.failReason = text_child(scene, failed, "Reason");
    l.brief_panel = ui.briefPanel = child(scene, canvas, "Brief", false);
    l.start_panel = ui.levelStartPanel = child(scene, canvas, "StartPanel");
    l.mid_brief = ui.MideBriefPanel = child(scene, canvas, "MidBrief", false);
    l.loading = ui.loading = child(scene, canvas, "Loading", false);
    if (options.with_tutorial) {
        // Part of the HUD, over the rest of it, as in the levels.
        GameObject& tutorial = child(scene, hud, "Tutorial", false);
        l.tutorial_panel = ui.TutorialPanel = tutorial;
        l.tilt = ui.tilt = child(scene, tutorial, "Tilt", false);
        l.airbrakes = ui.airbrakes = child(scene, tutorial, "AirBrakes", false);
        l.throttle = ui.throttle = child(scene, tutorial, "Throttle", false);
    }

    for (int i = 0; i < 3; ++i) {
        GameObject& v = scene.create_object("Vehicle" + std::to_string(i));
        // Transport levels author their first vehicle active; Stunt levels activate the chosen one.
        v.set_active(options.type == game::GameManagerScript::LevelType::Transport && i == 0);
        auto& collision = v.add_component<game::VehicleCollision>();
        collision.mycar = static_cast<game::VehicleType>(i == 0 ? options.first_vehicle_kind : 1);
        if (i == 0) l.bike = v.add_component<platform::BikeController>();
        l.vehicles.push_back(v);
    }

    GameObject& manager = scene.create_object(std::string(game::GameManagerScript::kObjectName));
    auto& gm = manager.add_component<game::GameManagerScript>();
    l.gm = gm;
    gm.UIController = canvas;
    gm.ShowCam = show_cam;
    gm.timerText = l.timer_text;
    gm.Level_clockTime = options.clock;
    gm.allowTimer = options.allow_timer;
    gm.ResetB = reset;
    gm.Ltype = options.type;
    gm.Total_Enemies = options.total_enemies;
    gm.carControllerCamera = l.chase;
    gm.CineCamera = cine;
    gm.explode = options.explode;
    GameObject& explosion = scene.create_object("Explosion");
    explosion.set_active(false);
    l.explosion = gm.explosion = explosion;
    if (options.with_timer_tick) {
        GameObject& tick = scene.create_object("TimerTick");
        l.tick_source = tick.add_component<platform::AudioSource>();
        tick.set_active(false);
        l.timer_tick = ui.TimerTick = gm.timerTickSound = tick;
    }
    for (const auto& v : l.vehicles) gm.Vehicles.push_back(v);
    gm.Vehicle = l.vehicles[2];  // the authored value, which the manager may replace

    if (options.with_ads) scene.create_object("Ads").add_component<game::AdsManager>();
}

}  // namespace

void add_level_scene(testing_support::TestWorld& world, const LevelOptions& options, Level& level) {
    // The options are copied because the builder runs later, at the load. The Level is held by
    // reference and must still exist then.
    world.scenes.add(options.scene, [options, &level](platform::Scene& scene) { build(scene, options, level); });
}

void add_menu_scene(testing_support::TestWorld& world) {
    // The name comes from the game's own constant, so the game's way back to the menu leads to
    // this scene.
    world.scenes.add(std::string(game::scenes::kMainMenu), [](platform::Scene& scene) { scene.create_object("Menu"); });
}

// Empty when the world has no local ad service, just as when no request was made.
std::vector<std::string> ad_requests(platform::World& world) {
    std::vector<std::string> out;
    platform::LocalAdService* ads = world.system<platform::Services>().local_ads();
    if (!ads) return out;
    constexpr int kDefault = static_cast<int>(game::AdPlacement::Default);
    const auto& calls = ads->calls();
    // Walks by index because a hide is judged by the call after it. The calls hide_banner,
    // create_banner_view, show_banner for placement 1 yield just "banner 1", while a hide_banner
    // that comes last yields "hide".
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const platform::AdCall& call = calls[i];
        const int placement = call.placement.value_or(-1);
        if (call.name == "show_banner")
            out.push_back("banner " + std::to_string(placement));
        else if (call.name == "is_interstitial_ready" && placement != kDefault)
            out.push_back("interstitial " + std::to_string(placement));
        // A new banner hides the one held before it; only a hide of its own counts.
        else if (call.name == "hide_banner" && (i + 1 == calls.size() || calls[i + 1].name != "create_banner_view"))
            out.push_back("hide");
    }
    return out;
}

// Rebuilds the same strings as ad_requests and returns at the first match. Unlike there, the
// default placement isn't filtered out. A "hide" request matches nothing and gives -1, as does a
// world without the ad service.
double ad_request_time(platform::World& world, const std::string& request) {
    platform::LocalAdService* ads = world.system<platform::Services>().local_ads();
    if (!ads) return -1;
    for (const platform::AdCall& call : ads->calls()) {
        const std::string p = std::to_string(call.placement.value_or(-1));
        if ((call.name == "show_banner" && request == "banner " + p) ||
            (call.name == "is_interstitial_ready" && request == "interstitial " + p))
            return call.time;
    }
    return -1;
}

// Engine events carry only their name and a mark when they had no data; their parameter and value
// are left out, so a test can't check those here.
std::vector<std::string> analytics(platform::World& world) {
    std::vector<std::string> out;
    for (const platform::AnalyticsEvent& e : world.system<platform::Services>().analytics_record().recent()) {
        if (e.sink == platform::AnalyticsSink::Analytics)
            out.push_back(e.name + "/" + e.parameter + "/" + e.value);
        else
            out.push_back("engine:" + e.name + (e.no_data ? " (no data)" : ""));
    }
    return out;
}

void LevelTest::load(const LevelOptions& options) {
    // The order fixes the build indices: Splash is 0, the menu 1 and level "1" is 2, so level "3"
    // sits at 4.
    world->set_build_list({"Splash", std::string(game::scenes::kMainMenu), "1", "2", "3"});
    add_level_scene(*world, options, level);
    add_menu_scene(*world);
    // Both scenes are registered before this, so the load finds its builder and the menu is ready
    // if the first frame or a later one leaves the level.
    world->load_scene(options.scene);
    world->step();
}

}  // namespace core_testing
