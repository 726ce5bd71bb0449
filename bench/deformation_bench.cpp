// One impact with 4 contact points on a 50,000-vertex vehicle body: the plain dent (every contact
// against every vertex, as the algorithm reads) against the vehicle's own, which tests only the
// vertices near each contact. Both keep denting the same body at the same places with the same
// seeds, so the timed impacts meet a dented body with the damage limit in force, as in play.
//
// Scenarios (the benchmark's argument):
//  0 "bumper": a car body 1.8 × 1.4 × 4.4 m, its surface evenly covered with vertices, driven
//    head-on into a wall: the contacts are the corners of the bumper's contact patch.
//  1 "dense flank": a body shell 2 × 1.2 × 4 m with its vertices packed 1.6 times as densely, hit
//  on
//    the flank by four contacts 0.5 m apart: a fifth of all vertices move, the plain dent's
//    worst ratio of moved to tested vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/world.h"
#include "tests/support/reference_dent.h"
#include "vehicles/enemy_damage.h"

namespace bench {

namespace {

using platform::Vec3;

struct Scenario {
    std::vector<Vec3> vertices;
    std::vector<Vec3> contacts;
    Vec3 normal;
    Vec3 impact;  // m/s: the wall's velocity minus the car's
};

// A lattice on each face of a box, `step` metres apart.
std::vector<Vec3> box_surface(const Vec3& size, float step) {
    std::vector<Vec3> v;
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        const int nu = static_cast<int>(std::round(size[u] / step)) + 1;
        const int nw = static_cast<int>(std::round(size[w] / step)) + 1;
        for (const float side : {-1.0f, 1.0f})
            for (int i = 0; i < nu; ++i)
                for (int j = 0; j < nw; ++j) {
                    Vec3 p;
                    p[axis] = side * h[axis];
                    p[u] = -h[u] + size[u] * static_cast<float>(i) / static_cast<float>(nu - 1);
                    p[w] = -h[w] + size[w] * static_cast<float>(j) / static_cast<float>(nw - 1);
                    v.push_back(p);
                }
    }
    return v;
}

// Rings of vertices along z.
std::vector<Vec3> tube(int rings, int around) {
    std::vector<Vec3> v;
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const float angle =
                2 * 3.14159265f * static_cast<float>(a) / static_cast<float>(around);
            v.emplace_back(std::cos(angle), 0.6f * std::sin(angle),
                           -2 + 4.0f * static_cast<float>(r) / (rings - 1));
        }
    return v;
}

Scenario scenario(int which) {
    if (which == 0)
        return {
            box_surface(Vec3(1.8f, 1.4f, 4.4f), 0.026f),
            {{-0.7f, -0.5f, 2.2f}, {0.7f, -0.5f, 2.2f}, {0.7f, -0.1f, 2.2f}, {-0.7f, -0.1f, 2.2f}},
            Vec3(0, 0, -1),
            Vec3(0, 0, -12)};
    return {tube(250, 200),
            {{1, 0, 1.2f}, {0.97f, 0.1f, 0.8f}, {0.98f, -0.1f, 1.5f}, {0.9f, 0.25f, 1.0f}},
            Vec3(1, 0, 0),
            Vec3(-12, 0, 0)};
}

platform::Mesh body_of(const Scenario& s) {
    platform::Mesh mesh;
    mesh.set_vertices(s.vertices);
    mesh.recalculate_bounds();
    return mesh;
}

void BM_DentPlain(benchmark::State& state) {
    const Scenario s = scenario(static_cast<int>(state.range(0)));
    platform::Mesh mesh = body_of(s);
    const std::vector<Vec3> undamaged = mesh.vertices();
    const testing_support::DentParameters d{s.impact * (1.0f / 50), 1, 0.5f, 1, 0.5f, {1, 0, 0, 0}};
    platform::Random random(7);
    std::vector<Vec3> vertices;
    for (auto _ : state) {
        vertices = mesh.vertices();
        testing_support::reference_dent(vertices, undamaged, s.contacts, d, random);
        mesh.set_vertices(vertices);
        mesh.recalculate_bounds();
        benchmark::DoNotOptimize(mesh.bounds());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertex_count());
}

void BM_DentIndexed(benchmark::State& state) {
    const Scenario s = scenario(static_cast<int>(state.range(0)));
    platform::World world({.seed = 7});
    platform::GameObject& car = world.create_object("car");
    auto& filter = car.add_component<platform::MeshFilter>();
    filter.set_mesh(body_of(s));
    auto& damage = car.add_component<game::EnemyDamage>();
    damage.useDamage = true;
    platform::BoxCollider& wall =
        world.create_object("wall").add_component<platform::BoxCollider>();
    world.step_frame(1.0 / 60);  // the first frame takes the undamaged shape
    std::vector<platform::ContactPoint> contacts;
    for (const Vec3& p : s.contacts) contacts.push_back({p, s.normal, 0});
    const platform::Collision hit{wall, wall.game_object(), nullptr, s.impact, contacts};
    damage.on_collision_enter(hit);  // the first impact also indexes the body
    for (auto _ : state) {
        damage.on_collision_enter(hit);
        benchmark::DoNotOptimize(filter.shared_mesh->bounds());
    }
    state.counters["vertices"] = static_cast<double>(filter.shared_mesh->vertex_count());
}

}  // namespace

BENCHMARK(BM_DentPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DentIndexed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace bench
