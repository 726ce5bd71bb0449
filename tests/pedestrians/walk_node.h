#pragma once
// A node of the pavement network as a level lays it out: an object tagged `tag` at `at`, with its
// Nodes links and the trigger a walker (or a chaser's sight) meets it by.
#include "pedestrians/nodes.h"
#include "platform/physics/box_collider.h"
#include "tests/support/test_world.h"

namespace pedestrian_testing {

inline platform::BoxCollider& walk_node(testing_support::TestWorld& world, const char* name,
                                        platform::Vec3 at = {},
                                        const char* tag = "PedestrianNode") {
    platform::GameObject& n = world.create_object(name);
    n.set_tag(tag);
    n.transform().set_position(at);
    n.add_component<game::Nodes>();
    auto& trigger = n.add_component<platform::BoxCollider>();
    trigger.isTrigger = true;
    return trigger;
}

}  // namespace pedestrian_testing
