/*
 * Chooses where a walker goes next. Touching a tagged node draws one of its live neighbours,
 * stores it as the target and hands it to the character control; Select_Target_Node makes the same
 * draw from ParentNode, which has to be set first.
 */
#include "pedestrians/pedestrian_behaviour.h"

#include "pedestrians/nodes.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/type_info.h"
#include "platform/vehicles/ai_character_control.h"
#include "platform/vehicles/navigation_agent.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(PedestrianBehaviour, "PedestrianBehaviour") {
    d.field("ParentNode", &PedestrianBehaviour::ParentNode)
        .field("currentTargetNode", &PedestrianBehaviour::currentTargetNode)
        .field("speed", &PedestrianBehaviour::speed)
        .field("nma", &PedestrianBehaviour::nma)
        .field("aicc", &PedestrianBehaviour::aicc)
        .operation("Select_Target_Node", &PedestrianBehaviour::Select_Target_Node);
}

namespace {
platform::GameObject* random_neighbour(const platform::GameObject& node, platform::Random& random) {
    // A tagged object without a Nodes component counts as a dead end, like a node with no live
    // links.
    const auto* links = node.get_component<Nodes>();
    return links ? links->random_link(random) : nullptr;
}
}  // namespace

void PedestrianBehaviour::start() {
    // The walker's own pace replaces the one the pool gave it at the spawn.
    if (!nma) return;
    nma->speed = speed;
    nma->stoppingDistance = kStoppingDistance;
}

void PedestrianBehaviour::on_trigger_enter(platform::Collider& other) {
    platform::GameObject& node = other.game_object();
    // Other triggers are ignored, and a disabled walker keeps the target it has.
    if (!node.compare_tag(kPedestrianNodeTag) || !enabled()) return;
    platform::GameObject* next = random_neighbour(node, world().random());
    if (!next) return;  // a dead end: keep walking to the previous target
    currentTargetNode = next;
    if (aicc) aicc->set_target(next);
}

void PedestrianBehaviour::Select_Target_Node() {
    if (!ParentNode) return;
    // The old target is overwritten only when the draw finds a node.
    if (platform::GameObject* next = random_neighbour(*ParentNode, world().random()))
        currentTargetNode = next;
}

}  // namespace game
