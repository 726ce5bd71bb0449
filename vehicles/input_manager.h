#pragma once
// The game's pointer input: raises MouseMoved with each frame's pointer movement (x, y in pixels,
// right and up positive) while the pointer is held. One per world, created on first use through
// World::system<InputManager>().
#include "platform/event.h"
#include "platform/system.h"

namespace platform {
class World;
}

namespace game {

class InputManager : public platform::System {
public:
    explicit InputManager(platform::World& world);

    platform::Event<float, float> MouseMoved;
};

}  // namespace game
