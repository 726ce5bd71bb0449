#pragma once
// The level's pool of pedestrians: a fixed number of inactive copies made when the level starts,
// placed one at a time at the nodes the spawn trigger reports, so a spawn during play only moves
// and activates an object that already exists.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}

namespace game {

class PedestrianManager : public platform::Component {
    TOLVANEER_COMPONENT(PedestrianManager)
public:
    static constexpr float kSpawnSpeed = 0.5f;             // m/s until the walker's first frame
    static constexpr float kSpawnStoppingDistance = 0.3f;  // metres

    std::vector<platform::Ref<platform::GameObject>> pedsToPool;  // templates
    int noOfPeds = 0;
    int PedsToSpawn = 0;       // cap on CurrentSpawnPeds
    int CurrentSpawnPeds = 0;  // spawned pedestrians still held by the pool
    std::vector<platform::Ref<platform::GameObject>> pooledObjects;

    void start() override;

    // Places a pooled pedestrian at `node` unless the cap is reached or the pool is empty.
    void Shoot(platform::Ref<platform::GameObject> node);
    // An inactive pooled pedestrian, or null when the pool is empty. A drawn pedestrian that is
    // walking (or gone) leaves the pool, is counted off and is replaced by a fresh copy.
    platform::GameObject* GetPooledObject();

private:
    // A fresh inactive copy of a random template under the manager, added to the pool.
    void add_copy();
};

}  // namespace game
