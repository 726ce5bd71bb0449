// The HUD of every level, laid out on screens of several shapes: the readouts along the top (clock,
// coins, buttons, speed, objective, health, enemies, hit points and the health bar, the hurry-up
// offer), the landing cue and the parking bar never cover one another; the objective may give way
// to the landing cue or the hurry-up offer in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_heading.h"
#include "platform/assets/json_scene_source.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Rect;

struct Case {
    const char* level;
    int width, height;
    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << "level " << c.level << " at " << c.width << "x" << c.height;
    }
};

constexpr const char* kReadouts[] = {"Clock",         "Coins",         "Drift", "PauseButton",
                                     "ResetButton",   "CameraButton",  "Speed", "Heading",
                                     "Combat/Health", "Combat/Enemies", "ExtraTime",
                                     "Status/HP",     "Status/HPBar",  "Status/ParkingBar",
                                     "Status/HealthLabel", "Status/HealthBack"};

class HudLayout : public ::testing::TestWithParam<Case> {
protected:
    struct Placed {
        std::string path;
        Rect rect;  // screen pixels
        const GameObject* object;
    };
    // A heading steps aside while the panel it gives way to is shown.
    static bool gives_way(const Placed& a, const Placed& b) {
        // Checks one direction only, so the caller asks both ways round. The match is by object
        // identity: a panel counts only if the very object listed in giveWayTo was placed, not a
        // parent or child of it.
        const auto* heading = a.object->get_component<game::LevelHeading>();
        if (!heading) return false;
        for (const auto& panel : heading->giveWayTo)
            if (panel.get() == b.object) return true;
        return false;
    }

    // Groups the level leaves switched off (the combat readouts on a parking level, the status
    // readouts a level does not use) never show, so they cannot cover anything.
    static bool shows_with_hud(const platform::Transform& t, const platform::Transform& hud) {
        for (const platform::Transform* at = &t; at && at != &hud; at = at->parent())
            if (!at->game_object().active_self()) return false;
        return true;
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::use_json_assets(world, error)) << error;
        // The screen size goes in before the scene loads, so the first frame already lays out for
        // this shape.
        world.system<platform::GuiSystem>().set_screen_size(GetParam().width, GetParam().height);
        world.load_scene(GetParam().level);
        world.step();
    }

    void place(const std::string& path, const GameObject& o) {
        // The scale sits on the canvas at the root, and readouts may come from different roots, so
        // rectangles compare only once they are in pixels. At scale 0.5, a box at x 40 with width
        // 100 becomes x 20 with width 50.
        const platform::Transform* root = &o.transform();
        while (root->parent()) root = root->parent();
        const auto* canvas = root->game_object().get_component<platform::Canvas>();
        const float s = canvas ? canvas->scale_factor() : 1;
        const Rect r = platform::layout_rect(o);
        placed.push_back({path, {r.x * s, r.y * s, r.width * s, r.height * s}, &o});
    }

    testing_support::TestWorld world{
        platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0}};
    std::vector<Placed> placed;
};

TEST_P(HudLayout, NoReadoutCoversAnother) {
    GameObject* hud_canvas = world.find("Canvas");
    ASSERT_NE(hud_canvas, nullptr);
    const platform::Transform* hud = hud_canvas->transform().find("InGameUI");
    ASSERT_NE(hud, nullptr);
    for (const char* name : kReadouts)
        if (const platform::Transform* t = hud->find(name); t && shows_with_hud(*t, *hud))
            place(name, t->game_object());
    if (GameObject* cue = world.find("GlideCue"))
        if (platform::Transform* box = cue->transform().find("Box"))
            place("GlideCue/Box", box->game_object());
    ASSERT_GE(placed.size(), 8u);
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (gives_way(placed[i], placed[j]) || gives_way(placed[j], placed[i])) continue;
            const Rect both = platform::intersect(placed[i].rect, placed[j].rect);
            EXPECT_FALSE(both.width > 0.01f && both.height > 0.01f)
                << placed[i].path << " and " << placed[j].path;
        }
}

std::vector<Case> cases() {
    std::vector<Case> out;
    // Nine levels by three shapes give 27 cases.
    for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
        for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1280, 720}, std::pair{800, 600}})
            out.push_back({level, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, HudLayout, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string("Level") + info.param.level + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
});

}  // namespace
