#include "pedestrians/pedestrian_manager.h"

#include "pedestrians/pedestrian_behaviour.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/vehicles/navigation_agent.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(PedestrianManager, "PedestrianManager") {
    d.field("pedsToPool", &PedestrianManager::pedsToPool)
        .field("noOfPeds", &PedestrianManager::noOfPeds)
        .field("PedsToSpawn", &PedestrianManager::PedsToSpawn)
        .field("CurrentSpawnPeds", &PedestrianManager::CurrentSpawnPeds)
        .field("pooledObjects", &PedestrianManager::pooledObjects)
        .operation("Shoot", &PedestrianManager::Shoot);
}

void PedestrianManager::start() {
    for (int i = 0; i < noOfPeds; ++i) add_copy();
}

void PedestrianManager::add_copy() {
    if (pedsToPool.empty()) return;
    const auto& original =
        pedsToPool[world().random().range(0, static_cast<int>(pedsToPool.size()))];
    if (!original) return;  // a template that is gone makes nothing
    platform::GameObject& copy = world().instantiate(*original);
    copy.set_active(false);
    copy.transform().set_parent(&transform());
    pooledObjects.emplace_back(copy);
}

platform::GameObject* PedestrianManager::GetPooledObject() {
    // Every pass that finds a walker swaps it for an inactive copy (or shrinks the pool when no
    // copy can be made), so the loop ends.
    while (!pooledObjects.empty()) {
        const auto index = static_cast<std::size_t>(
            world().random().range(0, static_cast<int>(pooledObjects.size())));
        platform::GameObject* pedestrian = pooledObjects[index].get();
        if (pedestrian && !pedestrian->active_in_hierarchy()) return pedestrian;
        // Only handed-out pedestrians are ever active or destroyed: it keeps walking, out of the
        // pool.
        pooledObjects.erase(pooledObjects.begin() + static_cast<std::ptrdiff_t>(index));
        --CurrentSpawnPeds;
        add_copy();
    }
    return nullptr;
}

void PedestrianManager::Shoot(platform::Ref<platform::GameObject> node) {
    if (CurrentSpawnPeds >= PedsToSpawn || !node) return;
    platform::GameObject* pedestrian = GetPooledObject();
    if (!pedestrian) return;
    pedestrian->transform().set_position(node->transform().position());
    auto* walker = pedestrian->get_component<PedestrianBehaviour>();
    platform::NavigationAgent* agent = walker && walker->nma ? walker->nma.get() : nullptr;
    if (!agent) agent = pedestrian->get_component<platform::NavigationAgent>();
    if (walker) {
        walker->ParentNode = node;
        walker->Select_Target_Node();
    }
    if (agent) {
        agent->speed = kSpawnSpeed;
        agent->stoppingDistance = kSpawnStoppingDistance;
    }
    pedestrian->set_active(true);
    ++CurrentSpawnPeds;
}

}  // namespace game
