// Once a level is won, lost or paused, its panel is all the player sees and can press: the clock,
// the coins, the vehicle's controls, its hit points, the radar and every other readout of the
// level go away with the in-level HUD, in every level and stunt scene of the build list, and
// nothing of it lies over the panel's buttons. The radar is no more on screen over the panel that
// starts the level. In play every control of the HUD takes the pointer, the first run's control
// tutorial's hints up or not, and the player pauses on the HUD's Pause button. A pause during the
// tutorial takes its hint along and holds it: the tutorial's end does not restart the paused game,
// and a resume brings the hint back with time still held until the hints are over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager_script.h"
#include "core/ui_controller.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;

bool under(const GameObject& o, const GameObject& panel) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->game_object() == &panel) return true;
    return false;
}

std::string path_of(const GameObject& o) {
    std::string path = o.name();
    for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->game_object().name() + "/" + path;
    return path;
}

// Where the player's finger lands on a control: the middle of it as drawn. False if not drawn.
bool centre_of(platform::UiSystem& ui, const GameObject& control, platform::Vec2& at) {
    for (const platform::UiElement& e : ui.elements())
        if (e.object == &control) {
            at = e.rect.center() * e.scale;
            return true;
        }
    return false;
}

struct Ending {
    const char* name;
    // Brings the level to its panel through the game's own components; returns that panel.
    std::function<GameObject*(game::GameManagerScript&, game::UIController&)> reach;
    double seconds;  // game time to let the ending arrive
};

const Ending kEndings[] = {
    {"Won",
     [](game::GameManagerScript& gm, game::UIController& ui) {
         gm.start_routine(&game::GameManagerScript::LevelComplete);
         return ui.LevelCompleteP.get();
     },
     2.5},
    {"Lost",
     [](game::GameManagerScript& gm, game::UIController& ui) {
         gm.start_routine(&game::GameManagerScript::LevelFailed);
         return ui.LevelFailedP.get();
     },
     2.5},
    {"Paused",
     // The player taps the HUD's Pause button where it is drawn.
     [](game::GameManagerScript&, game::UIController& ui) -> GameObject* {
         GameObject* pause = ui.world().find("Canvas/InGameUI/PauseButton");
         platform::UiSystem& pointer = ui.world().system<platform::UiSystem>();
         platform::Vec2 at;
         if (!pause || !centre_of(pointer, *pause, at)) return nullptr;
         pointer.tap(at);
         return ui.PausePanel.get();
     },
     0.1},
};

std::vector<std::string> level_scenes() {
    std::ifstream in(std::string(TOLVANEER_ASSET_DIR) + "/scenes/build.json");
    const auto scenes = nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
    // Build index 0 is the splash, 1 the menu; every scene after them is played.
    return {scenes.begin() + 2, scenes.end()};
}

// The on-screen control groups a stunt scene's vehicle choice picks from: the pedals of the cars
// and the truck, the motorbike's and the plane's.
const char* const kVehicleControls[] = {"Controls", "BikeControls", "FlightControls"};

// What the player could read or press: texts, buttons and on-screen controls.
bool readable_or_pressable(const GameObject& o) {
    return o.get_component<platform::Text>() || o.get_component<platform::Button>() ||
           o.get_component<platform::PointerTrigger>();
}

// What the immediate-mode GUI pass (the radar) puts on screen this frame, as one line.
std::vector<std::string> gui_drawn(testing_support::JsonSceneWorld& world) {
    int draws = 0;
    for (const platform::GuiCommand& c : world.system<platform::GuiSystem>().commands())
        if (c.kind == platform::GuiCommandKind::DrawTexture && c.texture != 0) ++draws;
    if (draws == 0) return {};
    return {"the GUI pass: " + std::to_string(draws) + " texture(s)"};
}

// The objects drawn at the middle of each of `group`'s controls that stand in their way: an empty
// list when every one takes the pointer itself.
std::vector<std::string> covered_controls(platform::UiSystem& ui, const GameObject& group) {
    std::vector<std::string> out;
    const std::vector<platform::UiElement> drawn = ui.elements();
    for (const platform::UiElement& e : drawn)
        if ((e.object->get_component<platform::Button>() || e.object->get_component<platform::PointerTrigger>()) &&
            under(*e.object, group)) {
            const GameObject* top = ui.hit(e.rect.center() * e.scale);
            if (!top || !under(*top, *e.object))
                out.push_back(path_of(*e.object) + " is under " + (top ? path_of(*top) : "nothing"));
        }
    return out;
}

struct Case {
    std::string scene;
    const Ending* ending;
    int vehicle = 0;  // the showroom's choice, which a stunt scene drives
    std::string vehicle_name{};
    std::string controls{};  // in a stunt scene, the HUD group of the chosen vehicle's controls
    bool tutorial = false;    // the panel opens while the control tutorial shows its first hint
    std::string name() const {
        std::string out = "Level_" + scene + (vehicle_name.empty() ? "" : "_" + vehicle_name) + "_" + ending->name +
                          (tutorial ? "_DuringTheTutorial" : "");
        for (char& c : out)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return out;
    }
};
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name(); }

// A stunt scene's vehicles, in the showroom's order, by the names of their scene objects.
std::vector<std::string> stunt_vehicles(const std::string& scene) {
    std::ifstream in(std::string(TOLVANEER_ASSET_DIR) + "/scenes/" + scene + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& o : doc.at("objects"))
        if (o.value("id", "") == "manager")
            for (const auto& c : o.at("components"))
                if (c.at("type") == "GameManagerScript" && c.at("fields").value("Ltype", "") == "Stunt")
                    return c.at("fields").at("Vehicles").get<std::vector<std::string>>();
    return {};
}

class HudHides : public ::testing::TestWithParam<Case> {};

TEST_P(HudHides, NothingOfTheLevelShowsBesideItsPanel) {
    // The control tutorial, shown once a process, freezes time.
    game::UIController::tut = GetParam().tutorial;
    game::GameManagerScript::CurrentCar_active = GetParam().vehicle;
    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    world.load_scene(GetParam().scene);
    world.step();
    ASSERT_EQ(world.active_scene_name(), GetParam().scene) << testing::PrintToString(world.log().lines());
    GameObject* manager = world.find("GameManagerPrefab");
    ASSERT_TRUE(manager);
    auto* gm = manager->get_component<game::GameManagerScript>();
    ASSERT_TRUE(gm && gm->UIController);
    auto* ui = gm->UIController->get_component<game::UIController>();
    ASSERT_TRUE(ui);
    // The player starts the level on whichever panel greets them: the start panel or a briefing.
    std::vector<std::string> greeting;
    for (const auto& o : world.active_scene().objects())
        if (o && o->active_in_hierarchy() && o->get_component<platform::Button>()) greeting.push_back(path_of(*o));
    ASSERT_EQ(greeting.size(), 1u) << testing::PrintToString(greeting);
    EXPECT_EQ(gui_drawn(world), std::vector<std::string>{}) << "drawn over " << greeting[0];
    ASSERT_EQ(world.system<platform::UiSystem>().tap_object(greeting[0]), "");
    world.step_seconds(1);
    ASSERT_TRUE(ui->InGameUI->active_in_hierarchy());
    if (GetParam().tutorial) {
        ASSERT_TRUE(ui->TutorialPanel && ui->TutorialPanel->active_in_hierarchy()) << "the first hint is up";
    }
    // The tutorial's hints dim the HUD but leave its controls to the player: Pause above all.
    platform::UiSystem& ui_system = world.system<platform::UiSystem>();
    EXPECT_EQ(covered_controls(ui_system, *ui->InGameUI), std::vector<std::string>{});
    std::vector<std::string> playing;
    for (const auto& o : world.active_scene().objects())
        if (o && o->active_in_hierarchy() && readable_or_pressable(*o)) playing.push_back(path_of(*o));
    ASSERT_GT(playing.size(), 5u) << "the HUD is up while the level is played";
    // Every numbered level has a radar, which is up while the level is played.
    const std::string& scene = GetParam().scene;
    if (std::all_of(scene.begin(), scene.end(), [](unsigned char c) { return std::isdigit(c); })) {
        EXPECT_FALSE(gui_drawn(world).empty()) << "no radar on screen in play";
    }
    if (!GetParam().controls.empty())
        for (const char* group : kVehicleControls) {
            const std::string prefix = std::string("Canvas/InGameUI/") + group + "/";
            const bool up =
                std::any_of(playing.begin(), playing.end(),
                            [&](const std::string& path) { return path.rfind(prefix, 0) == 0; });
            EXPECT_EQ(up, group == GetParam().controls) << group;
        }

    GameObject* panel = GetParam().ending->reach(*gm, *ui);
    ASSERT_TRUE(panel);
    world.step_seconds(GetParam().ending->seconds);
    ASSERT_TRUE(panel->active_in_hierarchy());

    std::vector<std::string> showing;
    for (const auto& o : world.active_scene().objects())
        if (o && o->active_in_hierarchy() && readable_or_pressable(*o) && !under(*o, *panel))
            showing.push_back(path_of(*o));
    for (std::string& drawn : gui_drawn(world)) showing.push_back(std::move(drawn));
    EXPECT_TRUE(showing.empty()) << "still on screen behind the panel: " << testing::PrintToString(showing);
    // Nothing of the level lies over the panel's buttons either: each takes the pointer.
    EXPECT_EQ(covered_controls(ui_system, *panel), std::vector<std::string>{});
    if (!GetParam().tutorial) return;

    world.step_seconds(10);  // the tutorial's 9.5 s are long over
    EXPECT_EQ(world.time().scale, 0);
    EXPECT_TRUE(panel->active_in_hierarchy());
    ui->ResumeGame();
    world.step();
    EXPECT_TRUE(ui->TutorialPanel->active_in_hierarchy()) << "the hint is back";
    EXPECT_EQ(world.time().scale, 0);
    world.step_seconds(9);  // 0.5 s of the first hint were read before the pause
    EXPECT_FALSE(ui->TutorialPanel->active_in_hierarchy());
    EXPECT_EQ(world.time().scale, 1);
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const std::string& scene : level_scenes())
        for (const Ending& ending : kEndings) {
            const std::vector<std::string> vehicles = stunt_vehicles(scene);
            if (vehicles.empty()) out.push_back({scene, &ending});
            // A stunt scene with a car (the first), with the motorbike and with the plane, each
            // driven from controls of its own.
            for (std::size_t i = 0; i < vehicles.size(); ++i) {
                const std::string controls = i == 0                    ? "Controls"
                                             : vehicles[i] == "#bike"  ? "BikeControls"
                                             : vehicles[i] == "#plane" ? "FlightControls"
                                                                       : "";
                if (!controls.empty())
                    out.push_back(
                        {scene, &ending, static_cast<int>(i), vehicles[i].substr(1), controls});
            }
        }
    // While the tutorial holds time nothing ends a level; the player can pause it.
    const std::size_t without_tutorial = out.size();
    for (std::size_t i = 0; i < without_tutorial; ++i)
        if (std::string_view(out[i].ending->name) == "Paused") {
            Case during = out[i];
            during.tutorial = true;
            out.push_back(during);
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, HudHides, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
