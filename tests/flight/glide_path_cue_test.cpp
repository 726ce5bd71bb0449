// The landing cue: where the plane stands against the 3° path to the threshold, and whether it is
// slow enough to touch down; the HUD texts say it in words and arrows as well as colours.
#include "flight/glide_path_cue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/test_world.h"

namespace {

using game::GlideGeometry;
using game::GlideState;
using platform::Vec3;
using ::testing::HasSubstr;

const Vec3 kThreshold(420, 0, 906);
const Vec3 kNorth(0, 0, 1);

// A point `distance` metres short of the threshold at `degrees` above it.
Vec3 on_approach(float distance, float degrees) {
    // Dividing by 57.29578 turns degrees into radians. The runway faces +z, so short of it means
    // -z: 600 m at 3.7 degrees is 600 * tan(3.7°), about 38.8 m up and 600 m back.
    return kThreshold + Vec3(0, distance * std::tan(degrees / 57.29578f), -distance);
}

// The nose defaults to straight down the runway, so only the rows about heading need to give one.
struct Case {
    const char* what;
    Vec3 plane;
    float speed;
    GlideState state;
    bool slow_enough;
    Vec3 nose = kNorth;
};

TEST(GlidePathReading, StatesAlongTheApproach) {
    // Rows in pairs fence in the limits: 3.7 degrees is still on the path and 3.8 is above it,
    // 1200 m shows a state and 1600 m is hidden, a nose 50 degrees off counts as an approach and
    // one 90 degrees off doesn't. The speed verdict is separate from the state, so the plane
    // rolling at 5 m/s is hidden yet slow enough. The steeply pitched row points about 73 degrees
    // down, which shows that the heading is judged without the pitch.
    const Case cases[] = {
        {"on the path far out", on_approach(1200, 3), 40, GlideState::OnPath, false},
        {"on the path near the edge of the band", on_approach(600, 3.7f), 20, GlideState::OnPath,
         false},
        {"above the band", on_approach(600, 3.8f), 20, GlideState::Above, false},
        {"below the band", on_approach(600, 2.2f), 20, GlideState::Below, false},
        {"steep and slow", on_approach(200, 8), 9, GlideState::Above, true},
        {"exactly the touch-down limit counts as slow enough", on_approach(300, 3), 10,
         GlideState::OnPath, true},
        {"beyond the approach distance", on_approach(1600, 3), 40, GlideState::Hidden, false},
        {"past the threshold", kThreshold + Vec3(0, 20, 50), 30, GlideState::Hidden, false},
        {"rolling on the ground", kThreshold + Vec3(0, 1.2f, -100), 5, GlideState::Hidden, true},
        {"a sideways offset does not change the path angle", on_approach(500, 3) + Vec3(60, 0, 0),
         30, GlideState::OnPath, false},
        {"far off the centre line is no approach to this runway",
         on_approach(500, 3) + Vec3(420, 0, 0), 30, GlideState::Hidden, false},
        {"lined up but crossing the approach on another leg", on_approach(500, 3), 30,
         GlideState::Hidden, false, Vec3(1, 0, 0)},
        {"lined up but flying away from the runway", on_approach(500, 3), 30, GlideState::Hidden,
         false, Vec3(0, 0, -1)},
        {"turning onto the approach, 50 degrees off", on_approach(500, 3), 30, GlideState::OnPath,
         false, Vec3(std::sin(50 / 57.29578f), 0, std::cos(50 / 57.29578f))},
        {"pitched down hard, still heading down the runway", on_approach(500, 3), 30,
         GlideState::OnPath, false, glm::normalize(Vec3(0, -1, 0.3f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default geometry supplies the limits, so changing those defaults can move the rows
        // that sit close to a limit.
        const game::GlideReading r =
            game::read_glide_path({c.plane, c.nose, c.speed}, kThreshold, kNorth, GlideGeometry{});
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.slow_enough, c.slow_enough);
    }
}

TEST(GlidePathReading, FollowsTheRunwaysHeadingAndIgnoresItsTilt) {
    // A runway laid east, its threshold marker tilted nose-up by a careless designer.
    const Vec3 east_tilted = glm::normalize(Vec3(1, 0.2f, 0));
    // The plane is 800 m west of the threshold and about 41.9 m up, flying east. The runway
    // vector's tilt of about 11 degrees must not count against the 3 degree path. Read against a
    // north-facing runway, the same plane is level with the threshold and flying across it, so
    // nothing shows.
    const game::PlaneState plane{kThreshold + Vec3(-800, 800 * std::tan(3 / 57.29578f), 0),
                                 Vec3(1, 0, 0), 30};
    EXPECT_EQ(game::read_glide_path(plane, kThreshold, east_tilted, {}).state, GlideState::OnPath);
    EXPECT_EQ(game::read_glide_path(plane, kThreshold, kNorth, {}).state, GlideState::Hidden);
    EXPECT_EQ(game::read_glide_path(plane, kThreshold, Vec3(0, 1, 0), {}).state, GlideState::Hidden)
        << "a threshold facing straight up names no runway";
}

class GlidePathCueTest : public ::testing::Test {
protected:
    void SetUp() override {
        plane = &world.create_object("Plane");
        rb = &plane->add_component<platform::Rigidbody>();
        // With gravity on, the step inside fly would change the velocity that the speed text is
        // checked against.
        rb->useGravity = false;
        auto& thr = world.create_object("Threshold");
        thr.transform().set_position(kThreshold);
        auto& hud = world.create_object("Cue");
        panel = &world.create_object("Panel", &hud.transform());
        path = &world.create_object("Path", &panel->transform()).add_component<platform::Text>();
        speed = &world.create_object("Speed", &panel->transform()).add_component<platform::Text>();
        // The cue sits on the panel's parent, so switching the panel off leaves the cue's own
        // object active and able to switch it on again.
        cue = &hud.add_component<game::GlidePathCue>();
        cue->plane = *plane;
        cue->threshold = thr;
        cue->panel = *panel;
        cue->pathText = *path;
        cue->speedText = *speed;
        world.step();
    }

    // Moves the plane and runs one step, so the panel and texts read afterwards belong to this
    // position. The rotation is left alone: plane and threshold both keep their default facing and
    // so stay lined up.
    void fly(const Vec3& where, const Vec3& velocity) {
        plane->transform().set_position(where);
        rb->set_velocity(velocity);
        world.step();
    }

    testing_support::TestWorld world;
    // These pointers don't own anything; the objects belong to the world. Once a test destroys the
    // plane, plane and rb, and so fly, are no longer to be used.
    platform::GameObject* plane = nullptr;
    platform::Rigidbody* rb = nullptr;
    platform::GameObject* panel = nullptr;
    platform::Text* path = nullptr;
    platform::Text* speed = nullptr;
    game::GlidePathCue* cue = nullptr;
};

TEST_F(GlidePathCueTest, ShowsOnApproachOnlyWithWordsArrowAndColour) {
    fly(on_approach(2000, 3), Vec3(0, 0, 40));
    EXPECT_FALSE(panel->active_self()) << "no cue far out";

    // At 6 degrees the plane is about 94.6 m up, well over the band. The sink rate barely matters
    // to the speed: the velocity's length is 30.07, which still prints as 30.
    fly(on_approach(900, 6), Vec3(0, -2, 30));
    EXPECT_TRUE(panel->active_self());
    EXPECT_THAT(path->text, HasSubstr("HIGH"));
    EXPECT_THAT(speed->text, HasSubstr("FAST  30 m/s"));
    // A copy, because the next fly recolours the same text and the two colours are compared after
    // it.
    const platform::Color high = path->color;

    fly(on_approach(600, 3), Vec3(0, -1, 9));
    EXPECT_THAT(path->text, HasSubstr("ON PATH"));
    EXPECT_THAT(speed->text, HasSubstr("9 m/s: slow enough"));
    EXPECT_NE(path->color, high);

    fly(on_approach(300, 1), Vec3(0, 0, 20));
    EXPECT_THAT(path->text, HasSubstr("LOW"));

    fly(kThreshold + Vec3(0, 1, 20), Vec3(0, 0, 5));
    EXPECT_FALSE(panel->active_self()) << "gone once the plane rolls on the runway";
}

TEST_F(GlidePathCueTest, GivesWayToAFrozenGame) {
    fly(on_approach(600, 3), Vec3(0, 0, 20));
    ASSERT_TRUE(panel->active_self());
    world.set_time_scale(0);  // a briefing or the pause
    // The panel has to go during a step in which no game time passes, so the cue can't wait for
    // elapsed time to hide it.
    world.step();
    EXPECT_FALSE(panel->active_self());
    world.set_time_scale(1);
    world.step();
    EXPECT_TRUE(panel->active_self());
}

TEST_F(GlidePathCueTest, HidesWhenThePlaneIsGone) {
    fly(on_approach(600, 3), Vec3(0, 0, 20));
    ASSERT_TRUE(panel->active_self());
    world.destroy(*plane);
    // Two steps leave room for the destruction to take effect and for the cue to notice it.
    world.step(2);
    EXPECT_FALSE(panel->active_self());
}

}  // namespace

// The authored landings: the cue's prefab is wired to the plane and to a threshold at the start
// of the real runway, facing down it; the decoy has none.
class AuthoredGlideCue : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        world.load_scene(GetParam());
        world.step();
        // Set after the first step, so that a freeze made while the level starts doesn't outlast
        // it. A frozen game hides the cue, and every reading would then be "hidden".
        world.set_time_scale(1);  // as after the briefing's OK
        plane = world.find("Plane");
        threshold = world.find("Runway/Threshold");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_TRUE(plane && threshold);
    }
    // What the cue says with the plane at `distance` metres short of the threshold, `degrees`
    // above it and facing down the runway.
    std::string after_placing_at(float distance, float degrees) {
        const platform::Transform& thr = threshold->transform();
        // A negative distance lands beyond the threshold: -50 puts the plane 50 m down the runway.
        return after_placing(thr.position() - thr.forward() * distance, degrees, thr.rotation());
    }
    std::string after_placing(const Vec3& ground, float degrees, const platform::Quat& facing) {
        // The height is always worked out from the distance to the real threshold, whichever
        // runway the plane is placed by. The length is never negative, so the plane is also above
        // the ground point when placed past the threshold: 50 m at 3 degrees is about 2.6 m up.
        const float distance = glm::length(ground - threshold->transform().position());
        plane->transform().set_position(ground +
                                        Vec3(0, distance * std::tan(degrees / 57.29578f), 0));
        plane->transform().set_rotation(facing);
        world.step();
        const platform::GameObject* box = world.find("GlideCue/Box");
        // A missing box and an inactive one both read as "hidden"; otherwise the path text is
        // returned.
        if (!box || !box->active_self()) return "hidden";
        return world.find("GlideCue/Box/Path")->get_component<platform::Text>()->text;
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    platform::GameObject* plane = nullptr;
    platform::GameObject* threshold = nullptr;
};

TEST_P(AuthoredGlideCue, ReadsTheApproachToTheRealRunway) {
    EXPECT_EQ(after_placing_at(2500, 3), "hidden") << "far out";
    EXPECT_THAT(after_placing_at(800, 6), HasSubstr("HIGH"));
    EXPECT_THAT(after_placing_at(800, 3), HasSubstr("ON PATH"));
    EXPECT_THAT(after_placing_at(800, 1), HasSubstr("LOW"));
    EXPECT_THAT(world.find("GlideCue/Box/Speed")->get_component<platform::Text>()->text,
                HasSubstr("slow enough"))
        << "a plane at rest is slow enough";
    EXPECT_EQ(after_placing_at(-50, 3), "hidden") << "past the threshold";
}

TEST_P(AuthoredGlideCue, SaysNothingOverTheDecoysApproach) {
    const platform::GameObject* decoy = world.find("FalseRunway");
    ASSERT_TRUE(decoy);
    const platform::Transform& d = decoy->transform();
    // The plane is 300 m short of the decoy and faces along it, but its height still makes 3
    // degrees to the real threshold. The angle alone would read as on the path, so the cue has to
    // stay hidden because of where the plane is or which way it faces.
    EXPECT_EQ(after_placing(d.position() - d.forward() * 300.0f, 3, d.rotation()), "hidden");
}

// Each scene listed here must have Plane, Runway/Threshold, FalseRunway and the GlideCue/Box
// objects under these exact names.
INSTANTIATE_TEST_SUITE_P(Levels, AuthoredGlideCue, ::testing::Values("3", "8"));
