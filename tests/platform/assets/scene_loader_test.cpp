#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/assets/loader_probe.h"
#include "tests/support/json_scene_world.h"

namespace {

using platform::GameObject;
using platform::Ref;
using testing_support::LoaderProbe;
using testing_support::Recorder;

// Names come in child order, so comparing the result checks the order as well as the names.
std::vector<std::string> child_names(const GameObject& o) {
    std::vector<std::string> names;
    for (const platform::Transform* c : o.transform().children())
        names.push_back(c->game_object().name());
    return names;
}

std::vector<std::string> root_names(platform::Scene& scene) {
    std::vector<std::string> names;
    for (const GameObject* o : scene.roots()) names.push_back(o->name());
    return names;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // The step belongs to the load: the checks expect the scene in place and its components awake
    // and started. A failed load is not reported here. It shows in the log and in the name of the
    // active scene, which is why tests look at that name first.
    void load(std::string_view name) {
        world.load_scene(name);
        world.step();
    }

    testing_support::JsonSceneWorld world{TOLVANEER_TEST_DIR "/assets"};
};

TEST_F(SceneLoaderTest, LoadsTheHierarchyTagsLayersFieldsAndForwardReferences) {
    load("loader_basic");
    ASSERT_EQ(world.active_scene_name(), "loader_basic");
    EXPECT_EQ(root_names(world.active_scene()),
              (std::vector<std::string>{"GameManager", "Truck", "Plain"}));

    GameObject* truck = world.find("Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->tag(), "Player");
    EXPECT_EQ(truck->layer(), 8);
    EXPECT_EQ(truck->transform().local_position(), platform::Vec3(1, 2, 3));
    // Compared with a tolerance, because an angle read back from a rotation may be off by
    // rounding.
    EXPECT_NEAR(truck->transform().local_euler_angles().y, 90, 1e-3);
    EXPECT_EQ(truck->transform().local_scale(), platform::Vec3(2));
    EXPECT_EQ(child_names(*truck), (std::vector<std::string>{"Cab", "Wheel"}));

    GameObject& cab = truck->transform().child(0).game_object();
    // The cab is switched off as an object and, separately, its probe is disabled as a component.
    // References to and from it have to resolve all the same.
    EXPECT_FALSE(cab.active_self());
    EXPECT_EQ(cab.layer(), 9);
    EXPECT_FALSE(cab.get_component<LoaderProbe>()->enabled());
    EXPECT_EQ(cab.get_component<Recorder>()->other.get(), world.find("GameManager"));

    GameObject* gm = world.find("GameManager");
    auto* recorder = gm->get_component<Recorder>();
    EXPECT_EQ(recorder->label, "gm");
    EXPECT_EQ(recorder->calls, 2);
    EXPECT_EQ(recorder->other.get(), truck);  // written before the truck in the file

    auto* probe = gm->get_component<LoaderProbe>();
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->title, "Level");
    EXPECT_EQ(probe->offset, platform::Vec3(1, 0, -1));
    EXPECT_EQ(probe->steps, (std::vector<int>{3, 1, 2}));
    // This field refers to a component, not to an object, so the loader has to find the Recorder
    // on the truck.
    EXPECT_EQ(probe->target.get(), truck->get_component<Recorder>());
    EXPECT_EQ(probe->cab.get(), cab.get_component<Recorder>());
    // The flags are not among the registered fields, so only the lifecycle calls can have set
    // them.
    EXPECT_TRUE(probe->awoken);
    EXPECT_TRUE(probe->started);
    // Firing the event shows that the listener written in the file was bound to the truck's
    // recorder.
    probe->onFire.invoke();
    EXPECT_EQ(truck->get_component<Recorder>()->calls, 3);

    // Each loaded object is in the tag index once.
    std::vector<GameObject*> players;
    world.find_all_with_tag("Player", players);
    EXPECT_EQ(players, (std::vector<GameObject*>{truck}));
    // The tagged object is the Wheel, a child of the truck, so the index covers nested objects and
    // not just roots.
    EXPECT_EQ(world.find_with_tag("Enemy"), &truck->transform().child(1).game_object());
}

TEST_F(SceneLoaderTest, ALoadReplacesTheOldSceneAndKeepsWhatIsKeptAlive) {
    load("loader_basic");
    std::vector<std::string> journal;
    // The reference outlives the object and becomes empty when the truck is destroyed, where a
    // plain pointer would dangle.
    Ref<GameObject> truck(world.find("Truck"));
    // The recorder writes through this pointer while the truck is being destroyed, so the journal
    // has to outlive the next load.
    truck->get_component<Recorder>()->journal = &journal;
    GameObject& keeper = world.create_object("Keeper");
    world.keep_alive(keeper);

    load("replacement");
    EXPECT_EQ(world.active_scene_name(), "replacement");
    EXPECT_FALSE(truck);
    // The old object is disabled before it is destroyed, and each of the two happens once.
    EXPECT_EQ(journal, (std::vector<std::string>{"disable:truck", "destroy:truck"}));
    // The kept object is not a root of the new scene, although the search below still finds it.
    EXPECT_EQ(root_names(world.active_scene()), (std::vector<std::string>{"B", "C"}));
    EXPECT_NE(world.find("Keeper"), nullptr);
    GameObject* b = world.find("B");
    EXPECT_EQ(b->get_component<Recorder>()->other.get(), world.find("C"));
    EXPECT_TRUE(b->get_component<LoaderProbe>()->started);
    std::vector<GameObject*> players;
    world.find_all_with_tag("Player", players);
    // The old truck was tagged \"Player\" too. Finding only B shows that its entry left the index
    // with it.
    EXPECT_EQ(players, (std::vector<GameObject*>{b}));
}

TEST_F(SceneLoaderTest, ASceneOfTaggedObjectsOnlyLoadsWithNothingExtra) {
    load("all_tagged");
    EXPECT_EQ(root_names(world.active_scene()), (std::vector<std::string>{"P", "Q"}));
    // P and Q are the roots and E, which is not a root, is the third. A higher count would mean
    // that loading left an extra object behind.
    EXPECT_EQ(world.active_scene().object_count(), 3u);
    std::vector<GameObject*> enemies;
    world.find_all_with_tag("Enemy", enemies);
    EXPECT_EQ(enemies, (std::vector<GameObject*>{world.find("E"), world.find("Q")}));
}

struct Broken {
    const char* scene;
    const char* message;
    friend void PrintTo(const Broken& c, std::ostream* os) { *os << c.scene; }
};

class SceneLoaderBrokenTest : public SceneLoaderTest,
                              public ::testing::WithParamInterface<Broken> {};

TEST_P(SceneLoaderBrokenTest, LoadsNothingNamesTheFaultAndKeepsTheCurrentScene) {
    // A good scene is loaded first, so that there is something a failed load could damage.
    load("loader_basic");
    Ref<GameObject> truck(world.find("Truck"));
    // Emptied so that the comparison below sees only what the broken load writes.
    world.log().clear();

    load(GetParam().scene);
    // The whole list is compared, so a second error caused by the first would fail the test too.
    EXPECT_EQ(world.log().lines(platform::LogLevel::Error),
              (std::vector<std::string>{"scenes: [" + std::string(GetParam().scene) +
                                        "] not loaded: " + GetParam().message}));
    EXPECT_EQ(world.active_scene_name(), "loader_basic");
    EXPECT_EQ(root_names(world.active_scene()),
              (std::vector<std::string>{"GameManager", "Truck", "Plain"}));
    ASSERT_TRUE(truck);
    EXPECT_TRUE(truck->active_in_hierarchy());
    // References between the old objects have to survive, not just the objects themselves.
    EXPECT_EQ(world.find("GameManager")->get_component<Recorder>()->other.get(), truck.get());
    std::vector<GameObject*> players;
    world.find_all_with_tag("Player", players);
    // An object of the broken scene left in the tag index would show up here as a further player.
    EXPECT_EQ(players, (std::vector<GameObject*>{truck.get()}));
    world.step();  // nothing of the broken scene is left to wake or to destroy
    // GameManager, Truck with its Cab and Wheel, and Plain make five.
    EXPECT_EQ(world.active_scene().object_count(), 5u);
}

// The message names the file that holds the fault, which need not be the scene asked for:
// broken_cycle and broken_in_prefab point into the prefabs folder. Within the file it narrows the
// place down to object, component and field where these are known. The last two rows have no scene
// file to read: one name has no file and the other is refused as a name.
INSTANTIATE_TEST_SUITE_P(
    SceneLoaderBroken, SceneLoaderBrokenTest,
    ::testing::Values(
        Broken{"broken_json",
               "assets: [scenes/broken_json.json] bad JSON at line 3, column 29: syntax error "
               "while parsing object "
               "key - unexpected '}'; expected string literal"},
        Broken{
            "broken_deep",
            "assets: [scenes/broken_deep.json] bad JSON at line 1, column 108: nested deeper than "
            "96 levels"},
        Broken{"broken_number",
               "assets: [scenes/broken_number.json] bad JSON at line 1, column 58: number overflow "
               "parsing '1e999'"},
        Broken{
            "broken_type",
            "assets: [scenes/broken_type.json] object \"truck\" component \"Rigidbodyy\": unknown "
            "component type"},
        Broken{"broken_field_name",
               "assets: [scenes/broken_field_name.json] object \"truck\" component \"Recorder\": "
               "unknown field \"lable\""},
        Broken{
            "broken_value",
            "assets: [scenes/broken_value.json] object \"truck\" component \"LoaderProbe\" field "
            "\"speed\": expected a number"},
        Broken{"broken_enum_name",
               "assets: [scenes/broken_enum_name.json] object \"sun\" component \"Light\" field "
               "\"type\": expected one of Directional, Point or Spot, not \"Sun\""},
        Broken{"broken_enum_number",
               "assets: [scenes/broken_enum_number.json] object \"car\" component "
               "\"VehicleCollision\" field \"mycar\": expected one of Bike, Car or HeavyTruck"},
        Broken{"broken_missing_id",
               "assets: [scenes/broken_missing_id.json] object \"truck\" component \"Recorder\" "
               "field \"other\": no object with id \"ghost\""},
        Broken{"broken_missing_component",
               "assets: [scenes/broken_missing_component.json] object \"gm\" component "
               "\"LoaderProbe\" field "
               "\"target\": no Recorder component on the object of \"#plain:Recorder\""},
        Broken{"broken_cycle",
               "assets: [prefabs/cycle_b.json] object \"back\": prefab \"cycle_a\" includes itself "
               "(cycle_a -> cycle_b -> cycle_a)"},
        Broken{"broken_list_arg",
               "assets: [scenes/broken_list_arg.json] object \"b\" component \"Button\" field "
               "\"onClick\": expected a list of strings only or of {\"object\": \"#id\"} only"},
        Broken{"broken_duplicate",
               "assets: [scenes/broken_duplicate.json] object \"car\": duplicate id"},
        Broken{"broken_key",
               "assets: [scenes/broken_key.json] object \"car\": unknown key \"colour\""},
        Broken{
            "broken_layer",
            "assets: [scenes/broken_layer.json] object \"car\": \"layer\": unknown layer \"Lava\""},
        Broken{"broken_prefab_missing",
               "assets: [scenes/broken_prefab_missing.json] object \"hud\": prefab "
               "\"hud/nowhere\" not found (no file prefabs/hud/nowhere.json)"},
        Broken{"broken_override",
               "assets: [scenes/broken_override.json] object \"hud\" override \"coinz\": no "
               "object with that id in prefab \"hud\""},
        Broken{"broken_in_prefab",
               "assets: [prefabs/broken_field.json] object \"r\" component \"Recorder\" field "
               "\"calls\": expected a whole number"},
        Broken{"no_such_scene", "assets: [scenes/no_such_scene.json] no such file"},
        Broken{"../scenes/loader_basic",
               "assets: [scenes] \"../scenes/loader_basic\" is not a scene name"}),
    [](const ::testing::TestParamInfo<Broken>& info) {
        // Test names may hold only letters, digits and underscores, so \"../scenes/loader_basic\"
        // becomes \"___scenes_loader_basic\". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.scene;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
