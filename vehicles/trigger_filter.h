#pragma once
// Fires scene events when an object with one of the listed tags, or else one of the listed names,
// enters or leaves this trigger. Matching is exact; with both lists empty nothing fires.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class GameObject;
}

namespace game {

class TriggerFilter : public platform::Component {
    TOLVANEER_COMPONENT(TriggerFilter)
public:
    using CustomEvents = platform::Event<>;

    std::vector<std::string> tagsToDetect;
    std::vector<std::string> NameToDetect;
    CustomEvents triggerEnter;
    CustomEvents triggerExit;

    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;

private:
    bool counts(const platform::GameObject& other) const;
};

}  // namespace game
