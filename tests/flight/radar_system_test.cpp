// The screen-corner radar: start-up scaling, placement, the world-to-radar conversion with the
// map's rotation, which blips are drawn and how big, and the sweep.
#include "flight/radar_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/game_object.h"
#include "platform/ui/gui_system.h"
#include "tests/support/test_world.h"

namespace {

using game::AlignmentOfRadar;
using game::RadarSystem;
using platform::GuiCommand;
using platform::GuiCommandKind;
using platform::Vec2;
using platform::Vec3;

// Puts a `RadarSystem` on a car, steps the world and checks the GUI commands that the pass leaves
// behind. The first step also runs the radar's start-up, which scales its settings to the screen;
// 960 by 640 is the size at which they stay as set, so most tests use it and can state plain pixel
// numbers. Blips, compass and sweep are found by texture, and their positions are taken after the
// command's matrix, which carries the map's rotation. Changes to the radar's fields show only
// after another step.
class RadarSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blips and compass are drawn from their texture's size, so the expected rects below rest
        // on these two.
        gui().set_texture_size("blip", Vec2(32, 32));
        gui().set_texture_size("compass", Vec2(40, 60));
    }
    platform::GuiSystem& gui() { return world.system<platform::GuiSystem>(); }

    // A radar on a car at the origin, drawing objects tagged "Target" with the blip texture.
    RadarSystem& radar(const Vec2& screen = {960, 640}) {
        gui().set_screen_size(static_cast<int>(screen.x), static_cast<int>(screen.y));
        platform::GameObject& car = world.create_object("car");
        RadarSystem& r = car.add_component<RadarSystem>();
        r.EnemyTag = {"Target"};
        r.Navtexture = {"blip"};
        r.PositionAlignment = AlignmentOfRadar::LeftTop;
        return r;
    }
    platform::GameObject& target(const Vec3& at) {
        platform::GameObject& o = world.create_object("target");
        o.set_tag("Target");
        o.transform().set_position(at);
        return o;
    }
    // The last pass's draws of one texture.
    std::vector<GuiCommand> draws(const char* texture) {
        std::vector<GuiCommand> out;
        const platform::TextureId id = gui().texture(texture);
        for (const GuiCommand& c : gui().commands())
            if (c.kind == GuiCommandKind::DrawTexture && c.texture == id) out.push_back(c);
        return out;
    }
    // The first four terms hold the rotation and need a tight tolerance; the last two are offsets
    // in pixels, where rounding errors grow with the distance from the origin.
    static void expect_near(const platform::GuiMatrix& m, const platform::GuiMatrix& expected) {
        const float got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        const float want[] = {expected.a, expected.b,  expected.c,
                              expected.d, expected.tx, expected.ty};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], i < 4 ? 1e-5f : 1e-3f) << "term " << i;
    }
    static Vec2 drawn_centre(const GuiCommand& c) {
        return c.matrix.apply(Vec2(c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2));
    }

    testing_support::TestWorld world;
};

TEST_F(RadarSystemTest, StartUpKeepsTheWorldSpanAndShrinksTheRangeOnWideScreens) {
    RadarSystem& r = radar({1920, 1080});
    r.PositionOffset = Vec2(10, 20);
    target(Vec3(0, 0, 49));
    target(Vec3(0, 0, -51));
    world.step();
    // The width is twice 960, so `Size` doubles from 400 and `Scale` halves from 1, and 800 * 0.5
    // still spans 400 m. The offset scales per axis: 10 * 1920 / 960 = 20 and 20 * 1080 / 640 =
    // 33.75.
    EXPECT_FLOAT_EQ(r.Size, 800);
    EXPECT_FLOAT_EQ(r.Scale, 0.5f);
    EXPECT_EQ(r.PositionOffset, Vec2(20, 33.75f));
    // At half a metre a pixel the farther target lies 102 pixels out, well inside the 400-pixel
    // radius, so it is the range that drops it and not the rim.
    ASSERT_EQ(draws("blip").size(), 1u) << "only the target within 50 m shows";
    EXPECT_LT(drawn_centre(draws("blip")[0]).y, r.centre().y) << "the one ahead, to the north";
    world.step();
    // A second scaling would have given 1600.
    EXPECT_FLOAT_EQ(r.Size, 800) << "the scaling happens once";
}

TEST_F(RadarSystemTest, CornerFollowsTheAlignment) {
    struct Case {
        AlignmentOfRadar alignment;
        Vec2 screen;
        float size;
        Vec2 corner;
    };
    // Right and bottom corners take the radar's size off the screen before adding the offset: 960
    // - 200 + 5 = 765 and 640 - 200 + 7 = 447. The odd width of 961 shows that the middle is
    // rounded down: 480 - 100 + 5 = 385.
    const Vec2 offset(5, 7);
    const Case cases[] = {
        {AlignmentOfRadar::None, {960, 640}, 200, {8.5f, 221.4f}},  // the offset plays no part
        {AlignmentOfRadar::LeftTop, {960, 640}, 200, {5, 7}},
        {AlignmentOfRadar::RightTop, {960, 640}, 200, {765, 7}},
        {AlignmentOfRadar::LeftBot, {960, 640}, 200, {5, 447}},
        {AlignmentOfRadar::RightBot, {960, 640}, 200, {765, 447}},
        {AlignmentOfRadar::MiddleTop, {961, 640}, 200, {385, 207}},  // one radar below the top
        {AlignmentOfRadar::MiddleBot, {961, 640}, 200, {385, 447}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RadarSystem& r = radar(c.screen);
        r.PositionAlignment = c.alignment;
        r.PositionOffset = offset;
        // Gets start-up out of the way first, since on the 961-pixel screens it would alter the
        // size and offset that the case states.
        world.step();
        r.Size = c.size;  // the size after start-up, as the cases state it
        r.PositionOffset = offset;
        world.step();
        EXPECT_NEAR(r.corner().x, c.corner.x, 1e-3f);
        EXPECT_NEAR(r.corner().y, c.corner.y, 1e-3f);
        // Without an alignment the radar writes its computed corner back into the offset,
        // replacing the one set above.
        if (c.alignment == AlignmentOfRadar::None) {
            EXPECT_EQ(r.PositionOffset, r.corner());
        }
        world.destroy(r.game_object());
        world.step();
    }
}

TEST_F(RadarSystemTest, BlipsLandWhereTheMapPutsThemWithOrWithoutRotation) {
    struct Case {
        const char* what;
        Vec3 offset;  // from the car
        float scale;
        float heading;  // the car's yaw, degrees
        bool map_rotation;
        Vec2 from_centre;  // where the blip is drawn, in pixels from the radar's centre
    };
    // The map puts north, +z, upwards, which is negative y, and divides metres by `Scale`: (-40,
    // 20) at two metres a pixel becomes (-20, -10). With map rotation the heading is taken off, so
    // facing east moves a northern target to the left.
    const Case cases[] = {
        {"east and north", {10, 0, 10}, 1, 0, false, {10, -10}},
        {"height ignored", {10, 30, 10}, 1, 0, false, {10, -10}},
        {"two metres a pixel", {-40, 0, 20}, 2, 0, false, {-20, -10}},
        {"a fixed map ignores the heading", {0, 0, 30}, 1, 90, false, {0, -30}},
        {"facing east, east is ahead", {30, 0, 0}, 1, 90, true, {0, -30}},
        {"facing east, north is to the left", {0, 0, 30}, 1, 90, true, {-30, 0}},
        {"facing south, north is behind", {0, 0, 30}, 1, 180, true, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RadarSystem& r = radar();
        r.Scale = c.scale;
        r.MapRotation = c.map_rotation;
        r.game_object().transform().set_euler_angles(Vec3(0, c.heading, 0));
        // Away from the origin, so a conversion that forgot to subtract the car's position would
        // fail.
        r.game_object().transform().set_position(Vec3(100, 0, -50));
        platform::GameObject& t = target(Vec3(100, 0, -50) + c.offset);
        world.step();
        const std::vector<GuiCommand> blips = draws("blip");
        ASSERT_EQ(blips.size(), 1u);
        const Vec2 at = drawn_centre(blips[0]) - r.centre();
        EXPECT_NEAR(at.x, c.from_centre.x, 1e-3f);
        EXPECT_NEAR(at.y, c.from_centre.y, 1e-3f);
        // Car and target both go, or the next case would find more than one blip.
        world.destroy(r.game_object());
        world.destroy(t);
        world.step();
    }
}

TEST_F(RadarSystemTest, BlipsMustFitTheDiscAndShrinkOnlyWhenAPixelIsMoreThanAMetre) {
    RadarSystem& r = radar();
    // Far beyond both targets, which leaves the rim as the only thing that can drop one.
    r.Distance = 1000;
    platform::GameObject& rim = target(Vec3(185, 0, 0));  // 185 + 16 reaches the 200-pixel rim
    // 183 plus half a blip, 16, is 199 and just fits inside the radius of 200. Being to the south,
    // it is drawn below the centre.
    platform::GameObject& inside = target(Vec3(0, 0, -183));
    world.step();
    ASSERT_EQ(draws("blip").size(), 1u);
    EXPECT_NEAR(drawn_centre(draws("blip")[0]).y - r.centre().y, 183, 1e-3f);
    world.destroy(rim);
    world.destroy(inside);
    target(Vec3(0, 0, 10));

    // The side is 32 divided by `Scale`, but a scale below 1 does not enlarge it: 0.5 gives 32,
    // not 64.
    struct Case {
        float scale;
        float side;
    };
    for (const Case c : {Case{0.5f, 32}, Case{1, 32}, Case{2, 16}}) {
        SCOPED_TRACE(c.scale);
        r.Scale = c.scale;
        r.ScaleIndicator = 1;
        world.step();
        ASSERT_FALSE(draws("blip").empty());
        EXPECT_FLOAT_EQ(draws("blip")[0].rect.width, c.side);
    }
    // At one metre a pixel the indicator factor applies in full: 32 * 1.5 = 48.
    r.ScaleIndicator = 1.5f;
    r.Scale = 1;
    world.step();
    EXPECT_FLOAT_EQ(draws("blip")[0].rect.width, 48);

    r.Scale = -1;
    world.step();
    // The field itself is corrected, not just the value used for drawing.
    EXPECT_FLOAT_EQ(r.Scale, 1) << "a scale of zero or less reads as one";
}

TEST_F(RadarSystemTest, CompassSitsAtTheCentreAndTheSweepTurnsOneDegreeAPass) {
    RadarSystem& r = radar();
    r.NavBG = "bg";
    r.NavCompass = "compass";
    r.radarRotate = "sweep";
    r.MapRotation = true;
    r.ColorMult = platform::Color{0.5f, 1, 1, 0.8f};
    r.game_object().transform().set_euler_angles(Vec3(0, 30, 0));
    world.step();
    // The angle is static, so radars in earlier tests have already moved it. It is read after one
    // pass, and the test relies on the difference alone.
    const int angle = RadarSystem::rotationAngle;
    world.step();
    EXPECT_EQ(RadarSystem::rotationAngle, angle + 1);

    ASSERT_EQ(draws("compass").size(), 1u);
    const GuiCommand compass = draws("compass")[0];
    // Half of the 40 by 60 texture is taken off the centre at (200, 200), which puts the corner at
    // (180, 170).
    EXPECT_EQ(compass.rect, (platform::Rect{200 - 20, 200 - 30, 40, 60}));
    expect_near(compass.matrix,
                platform::GuiMatrix{});  // the map's turn and its undoing cancel out
    EXPECT_EQ(compass.color, r.ColorMult);
    const GuiCommand background = draws("bg")[0];
    // The map turns against the car's heading, so 30 degrees to the right becomes -30.
    expect_near(background.matrix, platform::GuiMatrix::rotation_about(-30, r.centre()));
    const GuiCommand sweep = draws("sweep")[0];
    EXPECT_EQ(sweep.rect, (platform::Rect{0, 0, 400, 400}));
    // The sweep is drawn with the angle already advanced in this pass, and the car's heading has
    // no part in it even with map rotation on.
    const platform::GuiMatrix turned =
        platform::GuiMatrix::rotation_about(static_cast<float>(angle + 1), r.centre());
    expect_near(sweep.matrix, turned);

    r.Show = false;
    world.step();
    EXPECT_TRUE(draws("compass").empty());
    EXPECT_EQ(RadarSystem::rotationAngle, angle + 1)
        << "a hidden radar draws nothing and turns nothing";
}

}  // namespace
