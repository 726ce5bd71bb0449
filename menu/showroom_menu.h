#pragma once
// What the showroom asks of the menu controller: the scene's controller itself, a fresh coin
// total after a purchase, and the move on to level selection. Each is a quiet no-op in a scene
// without a controller.
#include "platform/handle.h"

namespace platform {
class World;
}

namespace game {

class MMController;

namespace showroom_menu {
platform::Ref<MMController> find(platform::World& world);
// Both coin texts show the new balance.
void coins_changed(platform::World& world);
// The transition from the showroom to level selection.
void go_to_level_selection(platform::World& world);
}  // namespace showroom_menu

}  // namespace game
