// libFuzzer target for the asset loader: the input is written as a scene file and as a prefab
// file and loaded into a fresh world three ways (scene, prefab template, prefab instance). A
// broken input must leave the previous scene whole; a good one must leave the tag index exact.
//
// Build: cmake -S . -B /tmp/build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
//          -DTOLVANEER_FUZZ=ON -DTOLVANEER_DESKTOP=OFF -DTOLVANEER_BENCH=OFF
//        cmake --build /tmp/build-fuzz --target fuzz_scene_loader
// Run:   mkdir -p /tmp/fuzz-corpus && /tmp/build-fuzz/fuzz_scene_loader -dict=tests/fuzz/scene.dict
//          -max_len=4096 -malloc_limit_mb=256 -max_total_time=600 /tmp/fuzz-corpus tests/fuzz/corpus
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/json_scene_source.h"
#include "platform/event.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace {

using platform::Color;
using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;

enum class Kind { A, B, C };
constexpr platform::EnumNames<Kind, 3> enum_names(Kind) {
    return {{{"A", Kind::A}, {"B", Kind::B}, {"C", Kind::C}}};
}

// One field of every kind the loader knows, so inputs can reach every reader.
class FuzzProbe : public Component {
    TOLVANEER_COMPONENT(FuzzProbe)
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    Vec2 size{0};
    Vec3 offset{0};
    Color tint;
    Kind kind = Kind::A;
    std::vector<float> weights;
    std::vector<Ref<GameObject>> objects;
    Ref<GameObject> object;
    Ref<FuzzProbe> peer;
    Ref<Component> any;
    platform::Event<> onClick;
    platform::Event<int> onValue;

    void Ping() { ++count; }
    void Set(int n) { count = n; }
};

TOLVANEER_DESCRIBE(FuzzProbe, "FuzzProbe") {
    d.field("count", &FuzzProbe::count)
        .field("speed", &FuzzProbe::speed)
        .field("on", &FuzzProbe::on)
        .field("text", &FuzzProbe::text)
        .field("size", &FuzzProbe::size)
        .field("offset", &FuzzProbe::offset)
        .field("tint", &FuzzProbe::tint)
        .field("kind", &FuzzProbe::kind)
        .field("weights", &FuzzProbe::weights)
        .field("objects", &FuzzProbe::objects)
        .field("object", &FuzzProbe::object)
        .field("peer", &FuzzProbe::peer)
        .field("any", &FuzzProbe::any)
        .field("onClick", &FuzzProbe::onClick)
        .field("onValue", &FuzzProbe::onValue)
        .operation("Ping", &FuzzProbe::Ping)
        .operation("Set", &FuzzProbe::Set);
}

void write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void write(const std::filesystem::path& path, const std::string& text) { write(path, text.data(), text.size()); }

// Valid files around the input, so it can include prefabs, loop through them and replace a scene.
const std::filesystem::path& asset_dir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tolvaneer-fuzz-" + std::to_string(::getpid()));
        write(d / "scenes/base.json",
              R"({"objects": [{"id": "a", "name": "A", "tag": "Player", "components": [{"type": "FuzzProbe"}]},
                              {"id": "b", "name": "B", "children": [{"id": "c", "tag": "Enemy"}]}]})");
        write(d / "scenes/uses_fuzz.json", R"({"objects": [{"id": "f", "prefab": "fuzz", "name": "F"}]})");
        write(d / "prefabs/box.json",
              R"({"objects": [{"id": "box", "tag": "Enemy", "components": [{"type": "FuzzProbe",
                 "fields": {"peer": "#box", "onClick": [{"target": "#box", "component": "FuzzProbe", "call": "Ping"}]}}],
                 "children": [{"id": "lid", "layer": "Player"}]}]})");
        write(d / "prefabs/nest.json", R"({"objects": [{"id": "n", "children": [{"id": "in", "prefab": "box"}]}]})");
        write(d / "prefabs/loop.json", R"({"objects": [{"id": "l", "children": [{"id": "again", "prefab": "loop"}]}]})");
        return d;
    }();
    return dir;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Every object the tag index gives must be a live one, once, and every tagged object must be there.
void check_tags(platform::World& world, const char* tag) {
    std::vector<GameObject*> found;
    world.find_all_with_tag(tag, found);
    std::size_t expected = 0;
    for (platform::Scene* scene : {&world.active_scene(), &world.kept_scene()})
        for (const auto& o : scene->objects())
            if (o && o->active_in_hierarchy() && !o->is_destroying() && o->compare_tag(tag)) ++expected;
    check(found.size() == expected);
}

void play(platform::World& world) {
    std::vector<FuzzProbe*> probes;
    world.find_objects_of_type(probes);
    for (FuzzProbe* p : probes) {
        p->onClick.invoke();
        p->onValue.invoke(7);
    }
    world.step_frame(1.0 / 60.0);
    for (const char* tag : {"Player", "Enemy", "Untagged"}) check_tags(world, tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& dir = asset_dir();
    write(dir / "scenes/fuzz.json", data, size);
    write(dir / "prefabs/fuzz.json", data, size);

    platform::World world({.data_dir = dir / "data", .asset_dir = dir, .seed = 1});
    world.layers().define(8, "Player");
    auto& source = world.system<platform::JsonSceneSource>();
    world.set_scene_source(&source);

    world.load_scene("base");
    world.step_frame(1.0 / 60.0);
    check(world.active_scene_name() == "base");
    const std::size_t base_objects = world.active_scene().object_count();

    // As a scene: loaded whole, or not at all and the base scene untouched.
    world.load_scene("fuzz");
    play(world);
    if (world.active_scene_name() != "fuzz") {
        check(world.active_scene_name() == "base");
        check(world.active_scene().object_count() == base_objects);
    }

    // As a prefab template, cloned into the scene.
    std::string error;
    if (GameObject* t = source.prefab("fuzz", error)) {
        check(!t->active_in_hierarchy());
        world.instantiate(*t);
        play(world);
    } else {
        check(!error.empty());
    }

    // As an instance inside another scene.
    world.load_scene("uses_fuzz");
    play(world);

    // For looking at one input: TOLVANEER_FUZZ_LOG=1 ./fuzz_scene_loader file
    if (std::getenv("TOLVANEER_FUZZ_LOG"))
        for (const auto& line : world.log().lines()) std::fprintf(stderr, "%s\n", line.c_str());
    return 0;
}
