#pragma once
// A walker of the pedestrian network. Each node trigger it touches hands it a random neighbour of
// that node as its next target, so it wanders the network for as long as it lives.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class AiCharacterControl;
class Collider;
class GameObject;
class NavigationAgent;
}  // namespace platform

namespace game {

class PedestrianBehaviour : public platform::Component {
    TOLVANEER_COMPONENT(PedestrianBehaviour)
public:
    static constexpr float kStoppingDistance = 0.3f;  // metres

    platform::Ref<platform::GameObject> ParentNode;         // the node it was last spawned at
    platform::Ref<platform::GameObject> currentTargetNode;  // the node last chosen to walk to
    float speed = 1;                                        // m/s
    platform::Ref<platform::NavigationAgent> nma;
    platform::Ref<platform::AiCharacterControl> aicc;

    void start() override;
    void on_trigger_enter(platform::Collider& other) override;

    // Records a random neighbour of ParentNode; a node that leads nowhere changes nothing.
    void Select_Target_Node();
};

}  // namespace game
