/*
 * Lets showroom code reach the menu controller through the engine's type descriptions, with
 * MMController only forward-declared here. Each call searches the world afresh, so no pointer
 * outlives a scene change.
 */
#include "menu/showroom_menu.h"

#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace game::showroom_menu {

namespace {

platform::Component* controller(platform::World& world) {
    std::vector<platform::Component*> all;
    world.find_objects_of_type(all);
    for (platform::Component* c : all)
        if (c->type().name == "MMController") return c;
    return nullptr;
}

void call(platform::World& world, std::string_view operation) {
    platform::Component* c = controller(world);
    if (!c) return;
    // Operations are looked up by text, so renaming one in the controller's description would turn
    // its call into a silent no-op.
    if (const platform::OperationInfo* op = c->type().operation(operation)) op->call(*c, {});
}

}  // namespace

platform::Ref<MMController> find(platform::World& world) {
    platform::Component* c = controller(world);
    return c ? platform::Ref<MMController>::from_id(c->handle_id()) : platform::Ref<MMController>();
}

void coins_changed(platform::World& world) { call(world, "UpdateCoins"); }

void go_to_level_selection(platform::World& world) { call(world, "TransportMissionActive"); }

}  // namespace game::showroom_menu
