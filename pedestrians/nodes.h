#pragma once
// A node of the pedestrian network: a trigger tagged "PedestrianNode" that lists the nodes a
// walker may head for from here. Links are one-way; each node lists its own neighbours.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
class Random;
}  // namespace platform

namespace game {

inline constexpr const char* kPedestrianNodeTag = "PedestrianNode";

class Nodes : public platform::Component {
    TOLVANEER_COMPONENT(Nodes)
public:
    std::vector<platform::Ref<platform::GameObject>> connect_Nodes;

    // A uniformly drawn neighbour, or null when the node leads nowhere. Links to nodes that are
    // gone are passed over, so a damaged network still walks where it can.
    platform::GameObject* random_link(platform::Random& random) const;
};

}  // namespace game
