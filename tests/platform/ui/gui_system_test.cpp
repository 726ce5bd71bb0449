#include "platform/ui/gui_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace {

using platform::GuiCommandKind;
using platform::GuiSystem;
using platform::Rect;
using platform::Vec2;
using testing_support::TestWorld;

// Runs a callback in every GUI pass.
class GuiHook : public platform::Component {
    TOLVANEER_COMPONENT(GuiHook)
public:
    // Empty until a test assigns it, hence the check before the call. It can be replaced between
    // steps to draw something else in the next pass.
    std::function<void(GuiSystem&)> draw;
    void on_gui() override {
        if (draw) draw(world().system<GuiSystem>());
    }
};

TOLVANEER_DESCRIBE(GuiHook, "GuiHook") {}

// Rotation goes through sines and cosines, which leave small residues, so exact equality would be
// too strict.
void expect_point(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class GuiFixture : public ::testing::Test {
protected:
    GuiSystem& gui() { return world.system<GuiSystem>(); }
    // The pointers lead into the GUI's own command list, which holds just the latest pass. Call
    // this again after each world.step() and don't keep an older result.
    std::vector<const platform::GuiCommand*> draws() {
        std::vector<const platform::GuiCommand*> out;
        for (const auto& c : gui().commands())
            if (c.kind == GuiCommandKind::DrawTexture) out.push_back(&c);
        return out;
    }
    TestWorld world;
    // Must stay below world, which its initialiser uses to create the object.
    GuiHook& hook = world.create_object("radar").add_component<GuiHook>();
};

TEST_F(GuiFixture, DrawsCarryTheTintAndTheRotationAboutAPivot) {
    hook.draw = [](GuiSystem& g) {
        g.set_color({1, 0, 0, 0.5f});
        g.draw_texture(Rect{10, 20, 100, 100}, "radar/bg");
        g.rotate_around_pivot(90, {60, 70});  // the centre of the background
        g.draw_texture(Rect{50, 20, 20, 10}, "radar/blip");
    };
    world.step();
    const auto& kinds = gui().commands();
    // State changes are commands too, so the four calls give four entries in call order, with the
    // draws at 1 and 3.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].kind, GuiCommandKind::SetColor);
    EXPECT_EQ(kinds[2].kind, GuiCommandKind::RotateAroundPivot);
    EXPECT_FLOAT_EQ(kinds[2].angle, 90);

    const auto d = draws();
    EXPECT_EQ(gui().texture_name(d[0]->texture), "radar/bg");
    EXPECT_EQ(d[0]->color, (platform::Color{1, 0, 0, 0.5f}));
    // The rotation came after this draw, so the background keeps the default matrix.
    EXPECT_EQ(d[0]->matrix, platform::GuiMatrix{});
    // A quarter turn clockwise on screen (y points down) about (60, 70): the blip's corner
    // (50, 20), 10 left of and 50 above the pivot, ends up 50 right of and 10 above it.
    expect_point(d[1]->matrix.apply({50, 20}), {110, 60});
    expect_point(d[1]->matrix.apply({60, 70}), {60, 70});
}

TEST_F(GuiFixture, RotationsAddUpWithinAPassAndStartAfreshInTheNext) {
    hook.draw = [](GuiSystem& g) {
        g.rotate_around_pivot(30, {0, 0});
        g.rotate_around_pivot(60, {0, 0});
        g.draw_texture(Rect{0, 0, 1, 1}, "sweep");
    };
    world.step(3);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);  // only this frame's commands
    // 30 and 60 degrees make a quarter turn, which takes (10, 0) to (0, 10) with y pointing down.
    // If rotations carried over between passes, the third pass would stand at 270 degrees and give
    // (0, -10).
    expect_point(d[0]->matrix.apply({10, 0}), {0, 10});
    EXPECT_EQ(gui().color(), platform::Color{});
}

// What follows set_owner belongs to that UI object, until the pass ends: the first draw of the
// next pass belongs to none again, so one component's HUD never takes another's drawing along.
TEST_F(GuiFixture, DrawsBelongToTheirOwnerUntilThePassEnds) {
    platform::GameObject& hud = world.create_object("Hud");
    hook.draw = [&](GuiSystem& g) {
        g.draw_texture(Rect{0, 0, 1, 1}, "over everything");
        g.set_owner(&hud);
        g.draw_texture(Rect{0, 0, 1, 1}, "with the hud");
    };
    world.step(2);
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FALSE(d[0]->owner);
    EXPECT_EQ(d[1]->owner.get(), &hud);
}

TEST_F(GuiFixture, GroupsOffsetAndClipWhatIsDrawnInsideThem) {
    hook.draw = [](GuiSystem& g) {
        g.begin_group(Rect{100, 100, 200, 200});
        g.begin_group(Rect{50, 50, 100, 100});
        g.rotate_around_pivot(180, {0, 0});  // about the inner group's corner, (150, 150) on screen
        g.draw_texture(Rect{80, 80, 40, 40}, "icon");
        g.end_group();
        g.end_group();
        g.draw_texture(Rect{0, 0, 10, 10}, "icon");
    };
    world.step();
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    // The group corners add up to the draw's own position: 100 + 50 + 80 = 230. The stored
    // rectangle is in screen coordinates and is not rotated; the turn stays in the matrix.
    EXPECT_EQ(d[0]->rect, (Rect{230, 230, 40, 40}));
    EXPECT_EQ(d[0]->clip, (Rect{230, 230, 20, 20}));  // the inner group ends at 250
    // The pivot is moved by the groups as well. The point lies 80 beyond (150, 150), so a half
    // turn puts it 80 before, at 70.
    expect_point(d[0]->matrix.apply({230, 230}), {70, 70});
    EXPECT_EQ(d[1]->rect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(d[0]->texture, d[1]->texture);
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty());
}

TEST_F(GuiFixture, UnbalancedGroupsAreReported) {
    hook.draw = [](GuiSystem& g) {
        g.end_group();
        g.begin_group(Rect{0, 0, 10, 10});
    };
    world.step();
    // Closing a group that was never opened is reported on the spot, while one left open can be
    // noticed only when the pass ends.
    EXPECT_TRUE(world.log().contains("gui: [end_group] no group is open"));
    EXPECT_TRUE(world.log().contains("gui: [pass] 1 group(s) left open"));
    world.log().clear();
    hook.draw = [](GuiSystem& g) { g.draw_texture(Rect{5, 5, 1, 1}, "dot"); };
    world.step();
    EXPECT_EQ(draws().at(0)->rect,
              (Rect{5, 5, 1, 1}));  // the open group did not leak into this pass
}

TEST_F(GuiFixture, TexturesAreInternedWithTheirSizesAndTheScreenSizeIsSettable) {
    const platform::TextureId id = gui().texture("radar/compass");
    EXPECT_EQ(gui().texture("radar/compass"), id);
    EXPECT_NE(gui().texture("radar/sweep"), id);
    // The empty name maps to id 0 instead of getting an entry of its own.
    EXPECT_EQ(gui().texture(""), 0u);
    EXPECT_EQ(gui().texture_size(id), Vec2(0));
    // The size is given by name but read back through the id obtained earlier, so both must lead
    // to the same entry.
    gui().set_texture_size("radar/compass", {32, 48});
    EXPECT_EQ(gui().texture_size(id), Vec2(32, 48));

    EXPECT_EQ(gui().screen_width(), 960);
    EXPECT_EQ(gui().screen_height(), 640);
    gui().set_screen_size(1920, 1080);
    // One bad dimension rejects the whole size, so the width stays at 1920.
    gui().set_screen_size(0, 100);
    EXPECT_EQ(gui().screen_width(), 1920);
    EXPECT_TRUE(world.log().contains("gui: [screen] ignored a size of 0 x 100"));
}

}  // namespace

namespace {

TEST(GuiTextures, TheGamesTexturesFileDescribesTheRadar) {
    TestWorld world({.asset_dir = TOLVANEER_ASSET_DIR});
    GuiSystem& gui = world.system<GuiSystem>();
    const platform::TextureId blip = gui.texture("radar/target");
    ASSERT_NE(gui.texture_look(blip), nullptr);
    EXPECT_EQ(gui.texture_look(blip)->shape, platform::TextureShape::Disc);
    EXPECT_EQ(gui.texture_size(blip), Vec2(16, 16));
    // Asking for an unknown name still gives an id, but without a description in the file there is
    // no look to return.
    EXPECT_EQ(gui.texture_look(gui.texture("no such texture")), nullptr);
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty());
}

TEST(GuiTextures, ABrokenFileNamesTheTextureAndKeyAndKeepsWhatWasThere) {
    TestWorld world;
    GuiSystem& gui = world.system<GuiSystem>();
    // Its own folder: the plain and the sanitized suites may run this test at the same time.
    const testing_support::ScratchDir scratch;
    const std::filesystem::path& folder = scratch.path();
    std::filesystem::create_directories(folder / "textures");
    const auto write = [&](const char* text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load_textures() reads it. Each call replaces the previous contents.
        std::ofstream(folder / GuiSystem::kTexturesFile) << text;
    };
    std::string error;
    // A valid file comes first so that "dot" has a size of 8 by 6 for the failed loads to leave
    // alone.
    write(R"({"textures": {"dot": {"size": [8, 6], "shape": "disc", "color": [1, 0, 0, 1]}}})");
    ASSERT_TRUE(gui.load_textures(folder, error)) << error;
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule and is paired with a part of the message it must cause. Several
    // give a valid size of 8 by 8, so a loader that stored values before finding the error would
    // be caught by the size check below.
    const Case cases[] = {
        {R"({"textures": {"dot": {"shape": "disc"}}})", "texture \"dot\": \"size\" is missing"},
        {R"({"textures": {"dot": {"size": [8, 0]}}})",
         "texture \"dot\": \"size\": expected [width, height]"},
        {R"({"textures": {"dot": {"size": [8, 8], "shape": "star"}}})",
         "\"shape\": expected square, disc"},
        {R"({"textures": {"dot": {"size": [8, 8], "colour": [1, 1, 1, 1]}}})",
         "unknown key \"colour\""},
        {R"({"textures": {"dot": {"size": [8, 8], "color": [1, 2, 1, 1]}}})",
         "\"color\": expected [r, g, b, a]"},
        {R"({"dot": {}})", "expected {\"textures\""},
        {R"({"textures": {)", "assets: [textures/textures.json] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        EXPECT_FALSE(gui.load_textures(folder, error));
        EXPECT_NE(error.find("[textures/textures.json] "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(gui.texture_size(gui.texture("dot")), Vec2(8, 6));
    }
}

}  // namespace
