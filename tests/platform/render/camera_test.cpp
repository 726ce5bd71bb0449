/*
 * Checks cameras and lights through a world's render registry, which lists what is enabled on
 * active objects. The tests create components, switch them or their objects on and off, and
 * compare the resulting draw order or main light. Further cases work out pixel rectangles and
 * projected points by hand, and read authored JSON into fields through the type tables. Changes to
 * enabled and active state show at once, while a destroy needs a world step first.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/light.h"
#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "tests/support/no_refs_reader.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;
using testing_support::TestWorld;

struct CameraScene : ::testing::Test {
    static constexpr int kRadarLayer = 12;
    TestWorld world;
    // Belongs to the world, so it must be declared after it.
    RenderRegistry& registry = world.system<RenderRegistry>();

    // The layer needs its name before a test can build a mask from "Radar".
    CameraScene() { world.layers().define(kRadarLayer, "Radar"); }
    Camera& camera(const char* name, float depth) {
        Camera& c = world.create_object(name).add_component<Camera>();
        c.depth = depth;
        return c;
    }
    // Names in the order the registry hands the cameras out, so a comparison checks both
    // membership and order.
    std::vector<std::string> drawn() {
        std::vector<Camera*> cams;
        registry.cameras(cams);
        std::vector<std::string> names;
        for (Camera* c : cams) names.push_back(c->game_object().name());
        return names;
    }
};

TEST_F(CameraScene, EnabledCamerasOfActiveObjectsDrawInDepthOrder) {
    Camera& cine = camera("cine", 5);
    cine.set_enabled(false);
    Camera& radar = camera("radar", 1);
    radar.culling_mask = static_cast<int>(world.layers().mask({"Radar"}));
    radar.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    Camera& main = camera("main", -1);
    Camera& hidden = camera("hidden", 0);
    hidden.game_object().set_active(false);
    Camera& twin = camera("twin", 1);  // same depth as the radar, enabled later: drawn after it

    // Lowest depth first: -1, then the two at 1. "cine" is disabled and "hidden" sits on an
    // inactive object, so neither appears.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"main", "radar", "twin"}));
    cine.set_enabled(true);
    main.game_object().set_active(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"radar", "twin", "cine"}));
    world.destroy(twin.game_object());
    world.step();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"radar", "cine"}));

    EXPECT_TRUE(radar.sees_layer(kRadarLayer));
    EXPECT_FALSE(radar.sees_layer(0));
    EXPECT_TRUE(cine.sees_layer(0));
    // An untouched culling mask sees layers up to 31, the last bit of a 32-bit mask. Layer 32 has
    // no bit and must read as unseen.
    EXPECT_TRUE(cine.sees_layer(31));
    EXPECT_FALSE(cine.sees_layer(32));
    // 0.75 * 960 = 720 and 0.75 * 640 = 480 for the corner; a quarter of each side gives 240 by
    // 160.
    EXPECT_EQ(radar.pixel_rect(960, 640), (PixelRect{720, 480, 240, 160}));
    radar.rect = {0.9f, -0.2f, 0.5f, 0.4f};  // hanging off the screen: cut to it
    // Across, 900 to 1400 is cut at 1000, leaving 100. Upwards, -100 to 100 is cut at 0, leaving
    // 100.
    EXPECT_EQ(radar.pixel_rect(1000, 500), (PixelRect{900, 0, 100, 100}));
}

TEST_F(CameraScene, ProjectionSeesAlongTheCamerasForwardAxis) {
    Camera& c = camera("main", 0);
    c.transform().set_position(Vec3(0, 2, -10));
    c.transform().set_euler_angles(Vec3(0, 0, 0));  // looking along +z
    // Projects a world point and divides by w, so visible points fall between -1 and 1. The
    // matrices are fetched on each call, so later turns and the switch to orthographic take
    // effect.
    const auto ndc = [&](const Vec3& p) {
        const Vec4 clip = c.projection_matrix(1.5f) * c.view_matrix() * Vec4(p, 1);
        return Vec3(clip) / clip.w;
    };
    const Vec3 ahead = ndc(Vec3(0, 2, 0));
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(ndc(Vec3(1, 2, 0)).x, 0);         // right is right on screen
    EXPECT_GT(ndc(Vec3(0, 3, 0)).y, 0);         // up is up
    EXPECT_GT(ndc(Vec3(0, 2, 50)).z, ahead.z);  // farther is deeper
    // Turned to face +x, a point ahead and towards +z lies to the left.
    c.transform().set_euler_angles(Vec3(0, 90, 0));
    // The camera stands at z = -10, so z = -7 is 3 units towards +z, which is left when facing +x.
    // The next point is straight ahead and lands in the middle.
    EXPECT_LT(ndc(Vec3(10, 2, -7)).x, 0);
    EXPECT_NEAR(ndc(Vec3(10, 2, -10)).x, 0, 1e-5f);
    c.orthographic = true;
    c.transform().set_euler_angles(Vec3(0, 0, 0));
    // The default orthographic size is 5, so a point 5 above the camera sits exactly on the top
    // edge.
    EXPECT_NEAR(ndc(Vec3(0, 2 + 5, 0)).y, 1, 1e-5f);  // orthographic size is half the height
}

TEST_F(CameraScene, TheFirstEnabledDirectionalLightShadesTheScene) {
    EXPECT_EQ(registry.main_light(), nullptr);
    Light& lamp = world.create_object("lamp").add_component<Light>();
    lamp.light_type = LightType::Point;
    Light& sun = world.create_object("sun").add_component<Light>();
    Light& moon = world.create_object("moon").add_component<Light>();
    // The lamp came first but is a point light, so it is passed over. Sun and moon keep the
    // default type, which is directional.
    EXPECT_EQ(registry.main_light(), &sun);
    sun.set_enabled(false);
    EXPECT_EQ(registry.main_light(), &moon);
    sun.transform().set_euler_angles(Vec3(90, 0, 0));
    EXPECT_LT(glm::length(sun.direction() - Vec3(0, -1, 0)), 1e-5f);  // pitched down shines down
    // The lamp and the moon; the disabled sun is not listed, although its direction can still be
    // asked for.
    EXPECT_EQ(registry.lights().size(), 2u);
}

TEST_F(CameraScene, AuthoredNamesAndRectanglesAreChecked) {
    testing_support::NoRefsReader reader;
    Light& light = world.create_object("light").add_component<Light>();
    Camera& cam = camera("radar", 0);
    // Finds the field by name in the component's type table and lets it parse the JSON. The name
    // must exist, as the result is used unchecked.
    const auto read = [&](Component& c, const char* field, const char* json) {
        c.type().field(field)->read(c, nlohmann::json::parse(json), reader);
    };
    read(light, "type", R"("Point")");
    EXPECT_EQ(light.light_type, LightType::Point);
    read(cam, "clearFlags", R"("SolidColor")");
    EXPECT_EQ(cam.clear_flags, CameraClearFlags::SolidColor);
    read(cam, "rect", "[0.75, 0.75, 0.25, 0.25]");
    EXPECT_EQ(cam.rect, (ViewportRect{0.75f, 0.75f, 0.25f, 0.25f}));

    struct Bad {
        Component* target;
        const char* field;
        const char* json;
        const char* message;
    };
    // The two bad rectangles fail for different reasons, a width above 1 and a missing fourth
    // number, but share one message.
    const Bad bad[] = {
        {&light, "type", R"("sun")", "expected one of Directional, Point or Spot, not \"sun\""},
        {&light, "type", "1", "expected one of Directional, Point or Spot"},
        {&cam, "clearFlags", R"("sky")", "expected one of Skybox, SolidColor, Depth or Nothing"},
        {&cam, "rect", "[0, 0, 1.5, 1]", "[x, y, width, height] from 0 to 1"},
        {&cam, "rect", "[0, 0, 1]", "[x, y, width, height] from 0 to 1"},
    };
    for (const Bad& b : bad) {
        try {
            read(*b.target, b.field, b.json);
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(e.message.find(b.message), std::string::npos) << e.message;
        }
    }
    // A failed read leaves the value from the last good one in place.
    EXPECT_EQ(light.light_type, LightType::Point);
    EXPECT_EQ(cam.rect, (ViewportRect{0.75f, 0.75f, 0.25f, 0.25f}));
}

}  // namespace
