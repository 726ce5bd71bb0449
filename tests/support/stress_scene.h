#pragma once
// The stress scene (tests/assets/stress): a ground and a radar, and crowds made from the folder's
// prefabs at `scale` times their counts at full size: AI-driven cars chasing pacers round rings of
// road nodes, pedestrians walking rings of walkway nodes, deformable cars ramming each other in
// pairs, and crates lying at rest. Each crowd keeps its density at every size (more rings, a
// longer arena, a wider yard), so the frame shows how the cost grows with the work. The test and
// the benchmark share it: every size comes from this one description.
#include <filesystem>
#include <string>

namespace platform {
class World;
}

namespace testing_support {

struct StressCounts {
    int ai_cars = 0;
    int pedestrians = 0;
    int wreckers = 0;  // in ramming pairs
    int props = 0;
};

// The counts at `scale` (1: 50 cars, 300 pedestrians, 20 wreckers, 1,000 props), rounded; the
// wreckers keep an even number.
StressCounts stress_counts(double scale);

// The asset folder of the stress scene.
std::filesystem::path stress_assets();

// Makes the JSON files of stress_assets() the scenes of `world` (a world over that folder), loads
// the stress scene, runs the frame that loads it and adds the crowds. False with a message when
// the layer table, the scene or a prefab cannot be read.
bool load_stress_scene(platform::World& world, double scale, std::string& error);

}  // namespace testing_support
