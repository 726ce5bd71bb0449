// Per-frame cost of the engine core under the loads the game puts on it: many components, many
// timed sequences, and the radar's tag search. Each benchmark warms its world up first, so the
// figures are steady-state frames; "allocs_per_frame" counts every operator new inside the timed
// frames and must read 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace bench {

using platform::Routine;
using platform::World;

constexpr double kFrame = 1.0 / 60.0;

// A component with a little work in both per-frame hooks, as a typical game behaviour has.
class BenchMover : public platform::Component {
    TOLVANEER_COMPONENT(BenchMover)
public:
    float speed = 1;
    double travelled = 0;
    double pushed = 0;

    void update() override { travelled += speed * world().time().delta; }
    void fixed_update() override { pushed += speed * world().time().fixed_delta; }
};

TOLVANEER_DESCRIBE(BenchMover, "BenchMover") { d.field("speed", &BenchMover::speed); }

// Overrides no hook: what the frame costs per component before any game code runs.
class BenchIdle : public platform::Component {
    TOLVANEER_COMPONENT(BenchIdle)
};

TOLVANEER_DESCRIBE(BenchIdle, "BenchIdle") {}

// Runs endless sequences that each wait a random 0.1 to 0.5 scaled seconds between steps.
class BenchWaiter : public platform::Component {
    TOLVANEER_COMPONENT(BenchWaiter)
public:
    int routines = 1;
    int wakes = 0;

    void start() override {
        for (int i = 0; i < routines; ++i) start_routine(Wander());
    }
    Routine Wander() {
        for (;;) {
            co_await platform::wait_seconds(world().random().range(0.1f, 0.5f));
            ++wakes;
        }
    }
};

TOLVANEER_DESCRIBE(BenchWaiter, "BenchWaiter") {}

// Searches the tag index three times a GUI pass, as the radar does, and sums the distances.
class BenchRadar : public platform::Component {
    TOLVANEER_COMPONENT(BenchRadar)
public:
    double total = 0;
    std::size_t found = 0;

    void on_gui() override {
        for (int pass = 0; pass < 3; ++pass) {
            world().find_all_with_tag("Enemy", hits_);
            found = hits_.size();
            for (platform::GameObject* o : hits_) total += glm::length(o->transform().position());
        }
    }

private:
    std::vector<platform::GameObject*> hits_;
};

TOLVANEER_DESCRIBE(BenchRadar, "BenchRadar") {}

// Steps the world through the timed loop and reports allocations per frame.
void run_frames(benchmark::State& state, World& world) {
    const std::size_t before = heap_allocations();
    for (auto _ : state) world.step_frame(kFrame);
    const std::size_t allocations = heap_allocations() - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void warm_up(World& world, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) world.step_frame(kFrame);
}

void BM_Components(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.create_object("mover").add_component<BenchMover>().speed = 1 + i % 7;
    warm_up(world, 1);
    run_frames(state, world);
    state.counters["components"] = static_cast<double>(world.component_count());
}
BENCHMARK(BM_Components)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_IdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.create_object("idle").add_component<BenchIdle>();
    warm_up(world, 1);
    run_frames(state, world);
}
BENCHMARK(BM_IdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Arguments: routines, and the components that own them. With 100 owners the figure is the
// scheduler's; with one owner per routine it adds the per-frame pass over 10,000 components.
void BM_Routines(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    const auto owners = static_cast<int>(state.range(1));
    for (int i = 0; i < owners; ++i)
        world.create_object("waiter").add_component<BenchWaiter>().routines = count / owners;
    // Long enough for every routine to have woken several times and the heaps to have grown.
    warm_up(world, 3);
    run_frames(state, world);
    state.counters["routines"] = static_cast<double>(world.routines().count());
}
BENCHMARK(BM_Routines)->Args({10000, 100})->Args({10000, 10000})->Unit(benchmark::kMicrosecond);

void BM_TagSearch(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        platform::GameObject& o = world.create_object("enemy");
        o.set_tag("Enemy");
        o.transform().set_position({float(i % 37), 0.5f * float(i % 11), float(i / 37)});
    }
    // Objects of other tags share the scene; the search must not look at them.
    for (int i = 0; i < 9000; ++i) world.create_object("prop").set_tag("Terrain");
    auto& radar = world.create_object("radar").add_component<BenchRadar>();
    warm_up(world, 0.5);
    run_frames(state, world);
    state.counters["found"] = static_cast<double>(radar.found);
}
BENCHMARK(BM_TagSearch)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace bench
