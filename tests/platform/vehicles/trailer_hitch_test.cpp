// The towed trailer: its kingpin rides on the tractor's hitch, its axle trails behind.
#include "platform/vehicles/trailer_hitch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/game_object.h"
#include "tests/support/test_world.h"

namespace {

using platform::Vec3;

class TrailerHitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        tractor = &world.create_object("tractor");
        tractor->transform().set_position({0, 1, 0});
        trailer = &world.create_object("trailer");
        trailer->transform().set_position({0, 1.2f, -6});
        hitch = &trailer->add_component<platform::TrailerHitch>();
        hitch->tractor = *tractor;
        hitch->hitch = Vec3(0, 0.2f, -3);
        hitch->kingpin = Vec3(0, 0, 3);
        hitch->axle = -2;
    }
    // The tractor drives `metres` along its heading while its heading turns by `degrees`.
    void drive(float metres, float degrees, int steps) {
        for (int i = 0; i < steps; ++i) {
            platform::Transform& t = tractor->transform();
            t.set_euler_angles(
                Vec3(0, t.euler_angles().y + degrees / static_cast<float>(steps), 0));
            t.translate(t.forward() * (metres / static_cast<float>(steps)));
            hitch->fixed_update();
        }
    }
    Vec3 coupling() const { return trailer->transform().transform_point(hitch->kingpin); }
    // The trailer's heading relative to the tractor's, in degrees from −180 to 180.
    float articulation() const {
        float a = trailer->transform().euler_angles().y - tractor->transform().euler_angles().y;
        while (a > 180) a -= 360;
        while (a < -180) a += 360;
        return a;
    }

    testing_support::TestWorld world;
    platform::GameObject* tractor = nullptr;
    platform::GameObject* trailer = nullptr;
    platform::TrailerHitch* hitch = nullptr;
};

TEST_F(TrailerHitchTest, FollowsInLineOnTheStraightAndSwingsInBehindOnACorner) {
    drive(20, 0, 200);
    EXPECT_NEAR(glm::length(coupling() - tractor->transform().transform_point(hitch->hitch)), 0,
                1e-4f);
    EXPECT_NEAR(articulation(), 0, 1e-3f);
    EXPECT_NEAR(trailer->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(trailer->transform().position().y, 0.2f + 1, 1e-4f);

    // A right-hand quarter turn: the trailer lags, turning less than the tractor, and stays level.
    drive(25, 90, 250);
    EXPECT_LT(articulation(), -5);
    EXPECT_GT(articulation(), -90);
    EXPECT_NEAR(trailer->transform().up().y, 1, 1e-4f);
    // Straight on again, it falls back into line.
    drive(60, 0, 600);
    EXPECT_NEAR(articulation(), 0, 0.5f);
}

TEST_F(TrailerHitchTest, BackedOnALockItFoldsFurtherAndFurther) {
    drive(-3, -10, 60);
    const float early = std::abs(articulation());
    drive(-3, -10, 60);
    EXPECT_GT(std::abs(articulation()), early + 1);
}

TEST_F(TrailerHitchTest, WithoutATractorItStandsWhereItIs) {
    hitch->tractor.reset();
    drive(10, 30, 100);
    EXPECT_NEAR(trailer->transform().position().z, -6, 1e-5f);
    EXPECT_NEAR(articulation(), -30, 1e-3f);
}

}  // namespace
