#include "tests/support/stress_scene.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "pedestrians/pedestrian_behaviour.h"
#include "platform/assets/asset_tables.h"
#include "platform/assets/json_scene_source.h"
#include "platform/game_object.h"
#include "platform/vehicles/ai_character_control.h"
#include "platform/vehicles/car_ai_driver.h"
#include "platform/world.h"

namespace testing_support {

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr float kPi = 3.14159265f;
// Every crowd keeps its density whatever its size: the road and the walkway are rings (prefabs)
// of a fixed number of walkers each, as many rings as the crowd needs, side by side in a row.
constexpr int kCarsPerRoad = 25;
constexpr float kRoadRadius = 40;  // of the road ring's nodes (prefab)
constexpr float kRoadSpacing = 100;
constexpr float kLaneWidth = 4;  // between a road's two lanes
constexpr int kWalkersPerWalkway = 75;
constexpr float kWalkRadius = 20;  // of the walkway ring's nodes
constexpr float kWalkwaySpacing = 50;
constexpr float kWalkwayRow = 100;  // z of the walkways' row; the roads' is 0
constexpr float kArenaRow = -90;    // the wreckers ram each other here, lane by lane
constexpr float kArenaLane = 5;
constexpr float kRamDistance = 20;  // between the two cars of a pair at the start
constexpr float kYardRow = -200;    // the props lie here in a square grid
constexpr float kPropSpacing = 1.5f;

int rounded(double v) { return static_cast<int>(std::lround(v)); }

// Turned so that its +z points along `forward` on the ground.
Quat heading(const Vec3& forward) {
    return glm::angleAxis(std::atan2(forward.x, forward.z), Vec3(0, 1, 0));
}

// A point of a ring at `angle` from its centre, and the ring's direction there (the way its
// nodes link).
Vec3 on_ring(float radius, float angle) {
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}
Vec3 along_ring(float angle) { return {-std::sin(angle), 0, std::cos(angle)}; }

// The ring's node just ahead of `angle` (in [0, 2π)).
GameObject* node_ahead(const GameObject& ring, float angle) {
    const auto& nodes = ring.transform().children();
    if (nodes.empty()) return nullptr;
    const float step = 2 * kPi / static_cast<float>(nodes.size());
    const auto next = static_cast<std::size_t>(std::floor(angle / step)) + 1;
    return &nodes[next % nodes.size()]->game_object();
}

// Sends a walker of the network towards `node`, as entering the node before it would have.
void walk_to(GameObject& walker, GameObject* node) {
    if (auto* b = walker.get_component<game::PedestrianBehaviour>()) b->currentTargetNode = node;
    if (auto* c = walker.get_component<platform::AiCharacterControl>()) c->set_target(node);
}

// x of the i-th of n places `spacing` apart, centred on zero.
float in_row(int i, int n, float spacing) {
    return (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * spacing;
}

struct Prefabs {
    const GameObject* road = nullptr;
    const GameObject* walkway = nullptr;
    const GameObject* ai_car = nullptr;
    const GameObject* pedestrian = nullptr;
    const GameObject* wrecker = nullptr;
    const GameObject* prop = nullptr;
};

bool find_prefabs(platform::World& world, Prefabs& out, std::string& error) {
    auto& source = world.system<platform::JsonSceneSource>();
    const std::pair<const char*, const GameObject**> wanted[] = {
        {"stress/road_ring", &out.road},  {"stress/walkway_ring", &out.walkway},
        {"stress/ai_car", &out.ai_car},   {"stress/pedestrian", &out.pedestrian},
        {"stress/wrecker", &out.wrecker}, {"stress/prop", &out.prop}};
    for (auto [path, slot] : wanted) {
        *slot = source.prefab(path, error);
        if (!*slot) return false;
    }
    return true;
}

// Spreads `count` walkers of a prefab over as many rings as hold `per_ring` each; `place` puts
// the n-th of a ring's walkers at `angle` on that ring.
template <class Place>
void fill_rings(platform::World& world, const GameObject& ring_prefab, int count, int per_ring,
                float spacing, float row, Place&& place) {
    const int rings = std::max(1, (count + per_ring - 1) / per_ring);
    for (int r = 0; r < rings; ++r) {
        const Vec3 centre(in_row(r, rings, spacing), 0, row);
        GameObject& ring = world.instantiate(ring_prefab, centre, Quat(1, 0, 0, 0));
        const int first = count * r / rings, last = count * (r + 1) / rings;
        for (int i = first; i < last; ++i) {
            const float angle =
                2 * kPi * static_cast<float>(i - first) / static_cast<float>(last - first);
            place(ring, centre, angle, i);
        }
    }
}

void add_ai_cars(platform::World& world, const Prefabs& p, int count) {
    fill_rings(world, *p.road, count, kCarsPerRoad, kRoadSpacing, 0,
               [&](GameObject& road, const Vec3& centre, float angle, int i) {
                   const float radius = kRoadRadius + (i % 2 == 0 ? -0.5f : 0.5f) * kLaneWidth;
                   GameObject& convoy = world.instantiate(
                       *p.ai_car, centre + on_ring(radius, angle), heading(along_ring(angle)));
                   // The pacer starts 10 m ahead of its car.
                   const float ahead = std::fmod(angle + 10 / kRoadRadius, 2 * kPi);
                   for (const platform::Transform* part : convoy.transform().children())
                       if (part->game_object().name() == "Pacer")
                           walk_to(part->game_object(), node_ahead(road, ahead));
               });
}

void add_pedestrians(platform::World& world, const Prefabs& p, int count) {
    fill_rings(world, *p.walkway, count, kWalkersPerWalkway, kWalkwaySpacing, kWalkwayRow,
               [&](GameObject& walkway, const Vec3& centre, float angle, int i) {
                   const float radius = kWalkRadius + static_cast<float>(i % 3 - 1) * 0.8f;
                   GameObject& walker = world.instantiate(
                       *p.pedestrian, centre + on_ring(radius, angle), heading(along_ring(angle)));
                   walk_to(walker, node_ahead(walkway, angle));
               });
}

void add_wreckers(platform::World& world, const GameObject& prefab, int pairs) {
    for (int i = 0; i < pairs; ++i) {
        const float x = in_row(i, pairs, kArenaLane);
        GameObject& a = world.instantiate(prefab, Vec3(x, 0.6f, kArenaRow - kRamDistance / 2),
                                          heading(Vec3(0, 0, 1)));
        GameObject& b = world.instantiate(prefab, Vec3(x, 0.6f, kArenaRow + kRamDistance / 2),
                                          heading(Vec3(0, 0, -1)));
        a.get_component<platform::CarAiDriver>()->set_target(&b);
        b.get_component<platform::CarAiDriver>()->set_target(&a);
    }
}

void add_props(platform::World& world, const GameObject& prefab, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const Vec3 at(in_row(i % side, side, kPropSpacing), 0.5f,
                      kYardRow + in_row(i / side, side, kPropSpacing));
        world.instantiate(prefab, at, Quat(1, 0, 0, 0));
    }
}

}  // namespace

StressCounts stress_counts(double scale) {
    return {rounded(50 * scale), rounded(300 * scale), 2 * rounded(10 * scale),
            rounded(1000 * scale)};
}

std::filesystem::path stress_assets() {
    return std::filesystem::path(TOLVANEER_TEST_DIR) / "assets" / "stress";
}

bool load_stress_scene(platform::World& world, double scale, std::string& error) {
    if (!platform::load_layer_names(world, error)) return false;
    world.set_scene_source(&world.system<platform::JsonSceneSource>());
    world.load_scene("stress");
    world.step_frame(1.0 / 60.0);
    if (!world.last_load_error().empty()) {
        error = world.last_load_error();
        return false;
    }
    Prefabs prefabs;
    if (!find_prefabs(world, prefabs, error)) return false;
    const StressCounts counts = stress_counts(scale);
    add_ai_cars(world, prefabs, counts.ai_cars);
    add_pedestrians(world, prefabs, counts.pedestrians);
    add_wreckers(world, *prefabs.wrecker, counts.wreckers / 2);
    add_props(world, *prefabs.prop, counts.props);
    return true;
}

}  // namespace testing_support
