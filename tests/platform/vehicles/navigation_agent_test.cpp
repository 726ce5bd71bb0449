#include "platform/vehicles/navigation_agent.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/vehicles/ai_character_control.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

using platform::AiCharacterControl;
using platform::NavigationAgent;
using platform::Vec3;
using testing_support::TestWorld;

struct Walker {
    TestWorld world;
    platform::GameObject& person = world.create_object("person");
    NavigationAgent& agent = person.add_component<NavigationAgent>();
    AiCharacterControl& control = person.add_component<AiCharacterControl>();
    platform::GameObject& node = world.create_object("node");
    float top_speed = 0;

    // Steps one at a time and samples the velocity after each, so a brief overspeed is caught too.
    // The peak carries over from one call to the next.
    void walk(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.step();
            top_speed = std::max(top_speed, glm::length(agent.velocity()));
        }
    }
    float ground_distance() const {
        Vec3 d = node.transform().position() - person.transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

struct Walk : testing_support::NamedCase {
    float speed, stopping;
    Vec3 node;
};

class NavigationAgentWalks : public testing::TestWithParam<Walk> {};

TEST_P(NavigationAgentWalks, ToItsTargetAndStopsWithinItsStoppingDistance) {
    const Walk& w = GetParam();
    Walker s;
    s.agent.speed = w.speed;
    s.agent.stoppingDistance = w.stopping;
    s.node.transform().set_position(w.node);
    s.control.set_target(&s.node);
    const float start = s.ground_distance();
    // Time for the straight line at full speed plus 4 s for starting and stopping: the pedestrian
    // has 11.2 m to go at 1.2 m/s, so it gets about 13.3 s.
    s.walk(start / w.speed + 4);
    EXPECT_LE(s.ground_distance(), w.stopping + 1e-3f);
    EXPECT_GT(s.ground_distance(),
              w.stopping - 0.05f);  // stops at it, does not walk on into the node
    EXPECT_LE(s.top_speed, w.speed + 1e-3f);
    EXPECT_NEAR(s.person.transform().position().y, 0, 1e-5);  // stays on the ground
    const Vec3 rest = s.person.transform().position();
    s.walk(2);
    EXPECT_NEAR(glm::distance(rest, s.person.transform().position()), 0, 1e-4);
    // It faces the way it walked.
    const Vec3 f = s.person.transform().forward();
    // The walk began at the origin, so the node's position is also the direction walked. Height is
    // dropped because the person turns on flat ground.
    Vec3 way = w.node;
    way.y = 0;
    EXPECT_GT(glm::dot(f, glm::normalize(way)), 0.98f);
}

INSTANTIATE_TEST_SUITE_P(Walks, NavigationAgentWalks,
                         testing::Values(Walk{"Pedestrian", 1.2f, 0.3f, Vec3(10, 0, 5)},
                                         Walk{"SlowSpawned", 0.5f, 0.3f, Vec3(-2, 0, -3)},
                                         Walk{"ExactArrival", 3.5f, 0, Vec3(0, 0, 12)}),
                         testing_support::case_name);

TEST(NavigationAgent, SpeedZeroHoldsAKnockedDownPersonWhereItIs) {
    Walker s;
    s.node.transform().set_position(Vec3(10, 0, 0));
    s.control.set_target(&s.node);
    // One second of walking first, so that setting the speed to zero has to halt a person already
    // on the move with its target still ahead.
    s.walk(1);
    s.agent.speed = 0;
    const Vec3 at = s.person.transform().position();
    s.walk(2);
    EXPECT_NEAR(glm::distance(at, s.person.transform().position()), 0, 1e-4);
}

TEST(NavigationAgent, FollowsATargetThatMovesToANewNode) {
    Walker s;
    s.agent.speed = 2;
    s.agent.stoppingDistance = 0.3f;
    s.node.transform().set_position(Vec3(4, 0, 0));
    s.control.set_target(&s.node);
    // The 4 m take about 2 s at this speed, so the person has arrived and stopped when the new
    // target comes and must set off again.
    s.walk(4);
    platform::GameObject& next = s.world.create_object("next");
    next.transform().set_position(Vec3(4, 0, 6));
    s.control.set_target(&next);
    s.walk(5);
    EXPECT_NEAR(glm::distance(s.person.transform().position(), Vec3(4, 0, 6)), 0.3f, 0.05f);
}

}  // namespace
