// The attacker that sets the terrain on fire, the timed bomb and the slow bullet, on the fixed
// frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/physics/box_collider.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"
#include "vehicles/attackontruck.h"
#include "vehicles/bombexplosionscript.h"
#include "vehicles/bullet.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Each test builds a TestWorld, places objects by hand, advances it frame by frame and checks what
// has become of them. The attack tests share a fixture with a rig that aims down and a template
// fire parked far below the ground; a shot shows up as one more entry in fires(), and a turn as a
// change in heading(). The bomb and bullet tests need no fixture and check timing from both sides
// of a limit, with the time scale changed to tell game time from real time.
void expect_near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class AttackOnTruckTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& fire = world.create_object("BonFire");
        fire.set_tag("Fire");
        // The template lies below the -50 limit in fires(), so only fires placed near ground level
        // are counted.
        fire.transform().set_position({0, -100, 0});
        rig = &world.create_object("BigRig");
        rig->transform().set_position({0, 5, 0});
        // The roll of 10 is there to show that a shot changes the yaw and leaves pitch and roll
        // alone.
        rig->transform().set_local_euler_angles({kPitch, 0, 10});
        GameObject& a = world.create_object("attacker");
        attacker = &a.add_component<game::attackontruck>();
        attacker->BigRigGameobject = *rig;
        attacker->BonFire = fire;
    }
    void ground(const char* tag) {
        GameObject& g = world.create_object("ground");
        g.set_tag(tag);
        g.transform().set_position({0, -1, 0});
        // Two units thick and centred at -1, the box has its top face at y = 0, the height at
        // which fires are expected.
        g.add_component<platform::BoxCollider>().size = Vec3(400, 2, 400);
    }
    std::vector<GameObject*> fires() {
        std::vector<GameObject*> all, out;
        world.find_all_with_tag("Fire", all);
        for (GameObject* f : all)
            if (f->name() == "BonFire" && f->transform().position().y > -50) out.push_back(f);
        return out;
    }
    float heading() const { return rig->transform().local_euler_angles().y; }

    static constexpr float kPitch = 50;  // the rig aims down at the ground
    testing_support::TestWorld world;
    GameObject* rig = nullptr;
    game::attackontruck* attacker = nullptr;
};

// Steps one frame at a time so that each new fire is caught in the frame it appears, while the rig
// still has the heading it fired with. The comparison of directions below depends on that.
TEST_F(AttackOnTruckTest, EveryFourToSixSecondsTheRigTurnsAndSetsAFireWhereItsShotMeetsTheTerrain) {
    ground("Terrain");
    std::vector<double> shots;
    std::size_t seen = 0;
    while (world.time().time < 60) {
        world.step();
        const auto now = fires();
        if (now.size() == seen) continue;
        ASSERT_EQ(now.size(), seen + 1);
        seen = now.size();
        shots.push_back(world.time().time);

        GameObject& fire = *now.back();
        const Vec3 e = rig->transform().local_euler_angles();
        EXPECT_NEAR(e.x, kPitch, 1e-2f);
        EXPECT_NEAR(e.z, 10, 1e-2f);
        // Euler angles are read back as 0 to 360, so a left turn is folded to a negative value:
        // 330 becomes -30. The headings allowed are whole degrees from -60 to 59.
        const float signed_heading = e.y >= 180 ? e.y - 360 : e.y;
        EXPECT_GE(signed_heading, -60.01f);
        EXPECT_LE(signed_heading, 59.01f);
        EXPECT_NEAR(signed_heading, std::round(signed_heading), 1e-2f);
        // The fire sits on the ground on the line of fire, upright.
        const Vec3 at = fire.transform().position();
        EXPECT_NEAR(at.y, 0, 1e-3f);
        const Vec3 along = glm::normalize(at - rig->transform().position());
        expect_near(along, rig->transform().forward());
        expect_near(fire.transform().rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0));
    }
    // With gaps of at most 6 s plus a frame, nine shots take about 54.2 s and always fit in the
    // minute; a tenth could fall just past it.
    ASSERT_GE(shots.size(), 9u);
    EXPECT_GE(shots[0], 4 - 1e-6);
    EXPECT_LE(shots[0], 6 + 1.0 / 60);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 4 - 1.0 / 60) << i;
        EXPECT_LE(shots[i] - shots[i - 1], 6 + 1.0 / 60) << i;
    }
}

// The attacker is rolled by 30 degrees, so a fire that merely stood upright would fail here: its
// rotation has to carry the attacker's tilted up axis onto the ground normal.
TEST_F(AttackOnTruckTest, TheFireTurnsTheAttackersOwnUpOntoTheGround) {
    ground("Terrain");
    attacker->transform().set_local_euler_angles({0, 0, 30});
    // Just past the longest first wait of 6 s, yet before a second shot, which cannot come until
    // about 8 s. So there is exactly one fire.
    world.step_seconds(6.1);
    const auto now = fires();
    ASSERT_EQ(now.size(), 1u);
    expect_near(now[0]->transform().rotation() * attacker->transform().up(), Vec3(0, 1, 0));
}

// The first pass hits ground with the wrong tag, the second hits nothing because the rig points
// upwards. Both run in one world, so the end time is counted from the current time.
TEST_F(AttackOnTruckTest, ShotsThatMissTheTerrainStartNoFireButTheAttackGoesOn) {
    for (const char* target : {"Untagged", "none"}) {
        SCOPED_TRACE(target);
        if (std::string(target) != "none")
            ground(target);
        else
            rig->transform().set_local_euler_angles({-kPitch, 0, 0});  // aims at the sky
        std::set<int> headings;
        const double until = world.time().time + 40;
        while (world.time().time < until) {
            world.step();
            headings.insert(static_cast<int>(std::lround(heading())));
        }
        EXPECT_TRUE(fires().empty());
        // At least six shots fall within 40 s; asking for five different headings leaves room for
        // a repeated one.
        EXPECT_GE(headings.size(), 5u);  // it kept turning, shot after shot
        if (GameObject* g = world.find("ground")) {
            world.destroy(*g);
            world.step();
        }
    }
}

// Each stretch of 13 s holds at least two shots, as two of the longest waits take about 12 s.
// Without a fire the rig must still turn; without a rig it is enough that nothing breaks.
TEST_F(AttackOnTruckTest, WithoutARigOrAFireItStillRunsQuietly) {
    ground("Terrain");
    attacker->BonFire.reset();
    world.step_seconds(13);
    EXPECT_TRUE(fires().empty());
    EXPECT_NE(heading(), 0);
    attacker->BigRigGameobject.reset();
    world.step_seconds(13);
}

// Each shot hands over to a fresh sequence: one sequence runs at a time however long the attack
// lasts, and stopping it by name ends the attack.
TEST_F(AttackOnTruckTest, OneSequenceRunsAtATimeAndStoppingItByNameEndsTheAttack) {
    ground("Terrain");
    world.step_seconds(120);
    EXPECT_GE(fires().size(), 20u);
    EXPECT_EQ(world.routines().count(), 1u);

    attacker->stop_routine("Attackontruck");
    const std::size_t before = fires().size();
    const float aimed = heading();
    // Long enough for at least three more shots, had the sequence survived the stop.
    world.step_seconds(20);
    EXPECT_EQ(fires().size(), before);
    EXPECT_EQ(heading(), aimed);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST(BombTest, TheModelGivesWayToTheExplosionOnceItsGameTimeIsUp) {
    testing_support::TestWorld world;
    GameObject& model = world.create_object("model");
    GameObject& blast = world.create_object("blast");
    blast.set_active(false);
    auto& bomb = world.create_object("bomb").add_component<game::bombexplosionscript>();
    bomb.Target = model;
    bomb.ExpParticle = blast;
    bomb.TimeToInstantiateParticle = 3;

    // 30 frames are half a second. With the 2.4 s after the pause that makes 2.9 s of game time,
    // just short of the 3 s set; the next 0.2 s passes it.
    world.step(30);
    world.set_time_scale(0);  // a pause does not bring it closer
    world.step_seconds(5);
    world.set_time_scale(1);
    world.step_seconds(2.4);
    EXPECT_TRUE(model.active_self());
    EXPECT_FALSE(blast.active_self());
    world.step_seconds(0.2);
    EXPECT_FALSE(model.active_self());
    EXPECT_TRUE(blast.active_self());

    // It goes off once: nothing hides the model again.
    model.set_active(true);
    world.step_seconds(10);
    EXPECT_TRUE(model.active_self());
}

struct BulletCase : testing_support::NamedCase {
    double time_scale;
    // Distance covered in one real second, so it shrinks with the time scale: 0.8 at full speed,
    // 0.8 * 0.5 = 0.4 in slow motion and 0 when paused.
    float metres_after_a_second;
};

class BulletTest : public ::testing::TestWithParam<BulletCase> {};

TEST_P(BulletTest, CreepsAlongItsForwardAxisAndIsGoneAfterTwoRealSeconds) {
    const BulletCase c = GetParam();
    testing_support::TestWorld world;
    world.set_time_scale(c.time_scale);
    GameObject& shot = world.create_object("bullet");
    shot.transform().set_position({1, 2, 3});
    shot.transform().set_euler_angles({0, 90, 0});  // forward is +x
    shot.add_component<game::Bullet>();
    const platform::Ref<GameObject> ref(shot);

    world.step_seconds(1);
    ASSERT_TRUE(ref);
    expect_near(shot.transform().position(), Vec3(1 + c.metres_after_a_second, 2, 3), 0.02f);
    world.step_seconds(0.95);
    EXPECT_TRUE(ref) << c.name;
    world.step_seconds(0.1);
    EXPECT_FALSE(ref) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletTest,
                         ::testing::Values(BulletCase{"normal play", 1, 0.8f},
                                           BulletCase{"slow motion", 0.5, 0.4f},
                                           BulletCase{"paused", 0, 0}));

}  // namespace
