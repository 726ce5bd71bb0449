// Level 7 played in process, so the test can follow every walker and read the bike's health: the
// town's pedestrians walk its pavement network, customers and soldiers among them; riding into a
// walker knocks them down and, for a customer, fails the level; a health pickup mends a bike that
// backed into the fence; and the corner's sign and the yard's gates answer the rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager_script.h"
#include "pedestrians/nodes.h"
#include "pedestrians/pedestrian_manager.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_rotation.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/navigation_agent.h"
#include "tests/support/json_scene_world.h"
#include "vehicles/health_script.h"

namespace {

using platform::GameObject;
using platform::Vec3;

struct Segment {
    Vec3 a, b;
};

// Ground distance from p to the segment ab.
float ground_distance(const Vec3& p, const Segment& s) {
    const Vec3 a(s.a.x, 0, s.a.z), b(s.b.x, 0, s.b.z), q(p.x, 0, p.z);
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (a + ab * t));
}

class CourierBikeLevel : public ::testing::Test {
protected:
    void SetUp() override {
        world.load_scene("7");
        world.step();
        ASSERT_EQ(world.active_scene_name(), "7") << testing::PrintToString(world.log().lines());
        ASSERT_EQ(world.system<platform::UiSystem>().tap_object("Canvas/StartPanel/StartButton"),
                  "");
        world.step_seconds(10.5);  // the first start's control tutorial runs with time frozen
        bike = world.find("Motorbike");
        ASSERT_TRUE(bike);
        pool = world.find_object_of_type<game::PedestrianManager>();
        ASSERT_TRUE(pool);
    }
    // Every pedestrian out walking, in the pool or no longer held by it.
    std::vector<GameObject*> walkers() const {
        std::vector<GameObject*> out;
        const platform::Transform& all = pool->transform();
        for (std::size_t i = 0; i < all.child_count(); ++i)
            if (all.child(i).game_object().active_in_hierarchy())
                out.push_back(&all.child(i).game_object());
        return out;
    }
    // A walker of that tag on a pavement of the high street, away from the corners.
    GameObject* high_street_walker(const char* tag) const {
        for (GameObject* w : walkers()) {
            const Vec3 at = w->transform().position();
            if (w->compare_tag(tag) && std::fabs(std::fabs(at.x) - 7) < 0.5f && at.z > -80 &&
                at.z < 30)
                return w;
        }
        return nullptr;
    }
    std::vector<Segment> network() const {
        std::vector<Segment> out;
        std::vector<GameObject*> nodes;
        world.find_all_with_tag(game::kPedestrianNodeTag, nodes);
        for (GameObject* n : nodes)
            for (const auto& next : n->get_component<game::Nodes>()->connect_Nodes)
                out.push_back({n->transform().position(), next->transform().position()});
        return out;
    }
    std::string fail_reason() const {
        const GameObject* reason = world.find("Canvas/LevelFailed/Reason");
        return reason ? reason->get_component<platform::Text>()->text : "";
    }

    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    GameObject* bike = nullptr;
    game::PedestrianManager* pool = nullptr;
};

TEST_F(CourierBikeLevel, WalkersFollowThePavementNetworkWithCustomersAndSoldiersAmongThem) {
    std::vector<GameObject*> nodes;
    world.find_all_with_tag(game::kPedestrianNodeTag, nodes);
    const std::vector<GameObject*> people = walkers();
    ASSERT_EQ(people.size(), nodes.size()) << "one walker put on every node at the start";
    std::set<std::string> tags;
    for (GameObject* w : people) tags.insert(w->tag());
    EXPECT_TRUE(tags.count("Customer"));
    EXPECT_TRUE(tags.count("soldier"));

    const std::vector<Segment> links = network();
    std::vector<Vec3> start, last;
    for (GameObject* w : people) start.push_back(w->transform().position());
    last = start;
    std::vector<float> walked(people.size(), 0);
    for (int second = 0; second < 20; ++second) {
        world.step_seconds(1);
        for (std::size_t k = 0; k < people.size(); ++k) {
            const Vec3 at = people[k]->transform().position();
            float nearest = 1e9f;
            for (const Segment& s : links) nearest = std::min(nearest, ground_distance(at, s));
            // A walker turns for its next node as it touches the node's trigger, so it cuts each
            // corner by up to the trigger's reach: still well on the 4 m pavement.
            ASSERT_LT(nearest, 1.0f)
                << people[k]->name() << " left the pavements at " << at.x << ", " << at.z;
            walked[k] += glm::distance(at, last[k]);
            last[k] = at;
        }
    }
    for (std::size_t k = 0; k < people.size(); ++k)
        EXPECT_GT(walked[k], 10) << people[k]->name() << " stood still";
}

struct RunOver {
    const char* tag;
    bool fails;
    friend void PrintTo(const RunOver& c, std::ostream* os) { *os << c.tag; }
};

class RunningOverAWalker : public CourierBikeLevel, public testing::WithParamInterface<RunOver> {};

// The bike is put on the road 6 m from a walker on the pavement, riding at 8 m/s across towards
// where the walker will be, so the two meet through a real contact.
TEST_P(RunningOverAWalker, KnocksThemDownAndFailsTheLevelOnlyForACustomer) {
    GameObject* person = high_street_walker(GetParam().tag);
    ASSERT_TRUE(person);
    auto* agent = person->get_component<platform::NavigationAgent>();
    const Vec3 meet = person->transform().position() + agent->velocity() * 0.75f;
    const Vec3 across(meet.x > 0 ? 1.0f : -1.0f, 0, 0);
    bike->transform().set_position(meet - across * 6.0f + Vec3(0, 0.7f, 0));
    bike->transform().look_at(meet + Vec3(0, 0.7f, 0));
    bike->get_component<platform::Rigidbody>()->set_velocity(across * 8.0f);
    world.step_seconds(1.5);

    EXPECT_TRUE(person->get_component<platform::Animator>()->get_bool("Dead"));
    EXPECT_EQ(agent->speed, 0);
    EXPECT_FALSE(person->get_component<platform::CapsuleCollider>()->enabled());
    const Vec3 body = person->transform().find("Body")->local_euler_angles();
    EXPECT_NEAR(body.x, 88, 1) << "fallen flat";
    const Vec3 lying = person->transform().position();
    world.step_seconds(2.5);
    EXPECT_LT(glm::distance(person->transform().position(), lying), 0.01f) << "walks no further";

    // The splash went up in the HUD, which the failed panel has hidden since.
    const platform::Transform* killed = world.find("Canvas")->transform().find("InGameUI/Status/Killed");
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->game_object().active_self(), GetParam().fails);
    EXPECT_EQ(world.find("Canvas/LevelFailed") != nullptr, GetParam().fails);
    if (GetParam().fails) {
        EXPECT_EQ(fail_reason(), "You ran over a customer");
    }
}

INSTANTIATE_TEST_SUITE_P(Walkers, RunningOverAWalker,
                         testing::Values(RunOver{"Customer", true}, RunOver{"soldier", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(CourierBikeLevel, AHealthPickupMendsTheBikeAndGoesForAWhile) {
    auto& health = *bike->get_component<game::HealthScript>();
    auto& bar = *world.find("Health")->get_component<platform::Image>();
    auto& input = world.system<platform::Input>();
    input.set_axis("Vertical", -1);  // backs into the fence behind the start
    world.step_seconds(4);
    input.set_axis("Vertical", 0);
    EXPECT_LT(health.currentHealth, health.startingHealth);
    EXPECT_LT(bar.fill_amount(), 1);
    GameObject* pickup = world.find("HealthPickup1");
    ASSERT_TRUE(pickup);

    input.set_axis("Vertical", 1);  // rides forward through the pickup on the centre line
    world.step_seconds(3);
    input.set_axis("Vertical", 0);
    EXPECT_EQ(health.currentHealth, health.startingHealth);
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1);
    EXPECT_TRUE(world.find("Motorbike/Revival"));
    world.step_seconds(1);
    EXPECT_FALSE(world.find("HealthPickup1")) << "taken";
    world.step_seconds(10);
    EXPECT_TRUE(world.find("HealthPickup1")) << "back ten seconds after it was taken";
}

// The bike is set down inside each zone and out of it again, as a ride through would take it.
TEST_F(CourierBikeLevel, TheCornerSignAndTheYardGatesAnswerTheRider) {
    const auto ride_to = [&](Vec3 at) {
        bike->transform().set_position(at);
        bike->transform().set_euler_angles(Vec3(0, 90, 0));
        bike->get_component<platform::Rigidbody>()->set_velocity(Vec3(0));
        world.step_seconds(1);
    };
    std::vector<platform::TweenRotation*> gates;
    for (const char* leaf : {"GateNorth", "GateSouth"}) {
        GameObject* gate = world.find(leaf);
        ASSERT_TRUE(gate) << leaf;
        gates.push_back(gate->get_component<platform::TweenRotation>());
    }

    EXPECT_FALSE(world.find("SlowSign"));
    ride_to({0, 0.7f, 46});  // the corner into Market Street
    EXPECT_TRUE(world.find("SlowSign"));
    for (auto* gate : gates) EXPECT_EQ(gate->factor(), 0) << "shut while the rider is away";

    ride_to({66, 0.7f, 50});  // up to the yard
    EXPECT_FALSE(world.find("SlowSign"));
    for (auto* gate : gates) EXPECT_EQ(gate->factor(), 1) << "swung open";

    ride_to({40, 0.7f, 50});  // back out into the street
    for (auto* gate : gates) EXPECT_EQ(gate->factor(), 0) << "swung shut again";
}

}  // namespace
