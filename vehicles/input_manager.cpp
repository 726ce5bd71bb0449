#include "vehicles/input_manager.h"

#include "platform/input/input.h"
#include "platform/world.h"

namespace game {

// The engine's input system is created before this one and outlives every component, and it
// raises nothing while the world is torn down, so the forwarding listener is never removed.
InputManager::InputManager(platform::World& world) {
    world.system<platform::Input>().pointer_moved.add_listener(
        [this](float x, float y) { MouseMoved.invoke(x, y); });
}

}  // namespace game
