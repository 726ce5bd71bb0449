// The vehicle showroom: browsing by swipe and by pick with its bounds and its half-second hold,
// the camera rig turning home the short way, the statistic bars gliding, buying with enough and
// with too few coins, starting with an owned vehicle only, and odd prices and stored values.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager_script.h"
#include "core/saved_state.h"
#include "menu/mm_controller.h"
#include "menu/swipejhaz.h"
#include "platform/assets/json_scene_source.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_services.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/tween_rotation.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/test_world.h"

namespace {

using game::GameManagerScript;
using game::swipejhaz;
using menu_testing::child;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

// Default number of models on the stage. It is also the fixed number of buy buttons and prices,
// which build() creates even when a test asks for fewer models.
constexpr int kVehicles = 7;
// Prices of vehicles 0 to 6, and their statistics.
const std::array<const char*, kVehicles> kPrices = {"0",    "500",  "1000", "1500",
                                                    "2000", "2500", "3000"};
// Neighbouring values differ in every list, so a bar that kept the previous vehicle's value is
// noticed. From vehicle 3 to 4 the engine and armour rise while the top speed falls from 0.8 to
// 0.4.
const std::vector<float> kEngine = {0.2f, 0.3f, 0.4f, 0.5f, 0.9f, 0.6f, 0.7f};
const std::vector<float> kTopSpeed = {0.1f, 0.2f, 0.3f, 0.8f, 0.4f, 0.5f, 0.6f};
const std::vector<float> kArmour = {0.7f, 0.6f, 0.5f, 0.1f, 0.5f, 0.3f, 0.2f};
// Shorter than the half-second hold after a move, so a glide that starts with a move is over once
// settle() returns.
constexpr float kGlide = 0.4f;

// What build() varies between tests; everything else in the scene is the same for each of them.
struct ShowroomOptions {
    int vehicles = kVehicles;
    bool with_menu = false;  // the menu controller with its two coin texts
};

// The showroom panel, its stage of models under one parent, the camera rig, the bars and buttons.
struct Showroom {
    Ref<swipejhaz> room;
    Ref<GameObject> panel, stage, rig, button_panel, start_button, not_enough, unlocked, level2,
        level6;
    Ref<platform::TweenRotation> rig_tween;
    Ref<platform::Image> engine, top_speed, armour;
    Ref<game::MMController> menu;
    Ref<platform::Text> menu_coins, showroom_coins;
    std::vector<Ref<GameObject>> cars, buy_buttons;
};

// Fixture that builds a small showroom in code. A test writes the preferences it needs, calls
// load(), which fills `s` with references into the new scene, then drives the room through
// swipe(), show() or direct calls and reads the result from `s`, the preferences and the log.
// Values that matter at start-up have to be stored before load(), because load() already runs the
// first frame.
class ShowroomTest : public ::testing::Test {
protected:
    // Static fields such as swipejhaz::aircraftIndex and GameManagerScript::CurrentCar_active
    // outlive a world, so they are reset on both sides of a test to keep one test's choice out of
    // the next.
    void SetUp() override { platform::reset_game_statics(); }
    void TearDown() override { platform::reset_game_statics(); }

    void load(const ShowroomOptions& options = {}) {
        // The options are captured by value because the builder stays registered in the world
        // after load() has returned and its argument is gone.
        world->scenes.add("NewMainMenu",
                          [this, options](platform::Scene& scene) { build(scene, options); });
        world->load_scene("NewMainMenu");
        // One frame runs here so that start-up work, such as counting the models, is finished
        // before a test looks at the room.
        world->step();
    }

    // Appends to s.cars and s.buy_buttons, so it relies on `s` being empty: a second build without
    // restart() would leave references to the earlier objects at the front of both lists.
    void build(platform::Scene& scene, const ShowroomOptions& options) {
        if (options.with_menu) {
            auto& menu = scene.create_object("MenuController").add_component<game::MMController>();
            s.menu = menu;
            // The chained assignment gives the controller and the fixture the same text component,
            // so a test reads exactly what the controller writes.
            s.menu_coins = menu.coinstext =
                scene.create_object("Coins").add_component<platform::Text>();
            s.showroom_coins = menu.coinstextCar =
                scene.create_object("CoinsCar").add_component<platform::Text>();
        }
        GameObject& panel = scene.create_object("CarSelectPanel");
        s.panel = panel;
        auto& room = panel.add_component<swipejhaz>();
        s.room = room;
        auto& source = panel.add_component<platform::AudioSource>();
        source.play_on_awake = false;
        source.clip = platform::AudioClip("click");

        GameObject& stage = scene.create_object("Stage");
        s.stage = stage;
        for (int i = 0; i < options.vehicles; ++i) {
            // Only vehicle 0 starts active, which matches the index the room starts with.
            GameObject& car = child(scene, stage, "Car" + std::to_string(i), i == 0);
            car.transform().set_position(Vec3(0, 1, 0));
            // Each model gets its own yaw, so a copied rotation can be traced to its source:
            // vehicle 1 stands at 20 degrees, giving a quaternion w of cos(10°), about 0.985,
            // against 1 for vehicle 0 and 0.940 for vehicle 2.
            car.transform().set_euler_angles(Vec3(0, 20.0f * static_cast<float>(i), 0));
            s.cars.push_back(car);
            room.cars.push_back(car);
        }
        GameObject& rig = scene.create_object("CameraRig");
        s.rig = rig;
        auto& tween = rig.add_component<platform::TweenRotation>();
        // One second for a full turn home; the rig tests sample at 0.5 s for the halfway point and
        // at 1.1 s for the end.
        tween.duration = 1;
        s.rig_tween = tween;
        room.cameraParent = rig;

        GameObject& buttons = child(scene, panel, "Buttons");
        s.button_panel = buttons;
        // Present only so that a test can see it being removed when the first move's hold ends.
        buttons.add_component<platform::TweenPosition>();
        room.buttonPanel = buttons;
        s.start_button = room.StartLevel_button = child(scene, buttons, "Start");
        // Runs to kVehicles and not to options.vehicles, so with three models the lists still hold
        // seven entries and only the model list can stop the browsing.
        for (int i = 0; i < kVehicles; ++i) {
            GameObject& buy = child(scene, buttons, "Buy" + std::to_string(i), false);
            s.buy_buttons.push_back(buy);
            room.coins_Button.push_back(buy);
            room.CoinsBuyImages.push_back(child(scene, buy, "Coin"));
            room.TotalCoins.push_back(kPrices[static_cast<std::size_t>(i)]);
        }
        // The two notices start hidden because a purchase attempt has to bring them up. The two
        // level texts below start visible because a swipe back has to hide them.
        s.not_enough = room.notEnoughCoins = child(scene, panel, "NotEnoughCoins", false);
        s.unlocked = room.NewCarsUnlocked = child(scene, panel, "NewCarsUnlocked", false);
        s.level2 = room.level2Text = child(scene, panel, "Level2Text");
        s.level6 = room.level6Text = child(scene, panel, "Level6Text");
        s.engine = room.Engine_Bar =
            child(scene, panel, "EngineBar").add_component<platform::Image>();
        s.top_speed = room.TopSpeed_Bar =
            child(scene, panel, "TopSpeedBar").add_component<platform::Image>();
        s.armour = room.Armour_Bar =
            child(scene, panel, "ArmourBar").add_component<platform::Image>();
        room.Engine = kEngine;
        room.TopSpeed = kTopSpeed;
        room.Armour = kArmour;
        room.timeToLerp = kGlide;
    }

    platform::Preferences& prefs() { return world->prefs(); }
    // A balance that was never stored counts as 0.
    int coins() { return prefs().get_int(game::keys::kGetCoins, 0); }
    platform::Input& input() { return world->system<platform::Input>(); }
    // An empty reference counts as not active. Only the object's own flag is read, so a hidden
    // parent does not change the answer.
    static bool active(const Ref<GameObject>& o) { return o && o->active_self(); }

    // A drag across the middle of the screen, dispatched in the next frame.
    void swipe(float dx, float dy = 0) {
        // A negative dx is a swipe to the left: swipe(-200) drags from x 480 to 280 and asks for
        // the next vehicle, swipe(200) for the previous one.
        input().drag({480, 320}, {480 + dx, 320 + dy});
        world->step();
    }
    // Lets a move's hold run out.
    void settle() { world->step_seconds(swipejhaz::kMoveWait + 0.05); }
    // Shows vehicle `index` by a pick and lets the hold run out.
    void show(int index) {
        // The pick is ignored while an earlier move's hold is running, so call this only after
        // settle() or another show(). It ends with settle() itself, which is why calls can follow
        // one another directly.
        s.room->SelectCar(index);
        settle();
    }
    // Looks only at events recorded for the Engine sink; the same name sent to another sink does
    // not count.
    bool engine_event_sent(const std::string& name) {
        for (const auto& e : world->system<platform::Services>().analytics_record().recent())
            if (e.sink == platform::AnalyticsSink::Engine && e.name == name) return true;
        return false;
    }
    // Returns every active model and not just the first, so comparing with a one-element list also
    // proves that all other models are hidden.
    std::vector<int> shown_cars() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < s.cars.size(); ++i)
            if (active(s.cars[i])) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<int> shown_buy_buttons() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < s.buy_buttons.size(); ++i)
            if (active(s.buy_buttons[i])) out.push_back(static_cast<int>(i));
        return out;
    }

    // A fresh run of the game, for tests that go through a table of cases.
    void restart() {
        // The references are dropped first, while the world they point into still exists. Clearing
        // `s` also empties the lists that build() appends to. The static game fields are reset by
        // SetUp and TearDown, not here.
        s = {};
        world = make_world();
    }
    static std::unique_ptr<testing_support::TestWorld> make_world() {
        return std::make_unique<testing_support::TestWorld>(
            platform::WorldConfig{.data_dir = {}, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
    }

    // Declared before `s` so that it is destroyed after it; the references never outlive their
    // world.
    std::unique_ptr<testing_support::TestWorld> world = make_world();
    Showroom s;
};

// ---- browsing ----

TEST_F(ShowroomTest, FirstVisitOwnsVehicleZeroAndCountsTheModels) {
    // An explicit 0 is stored, not just a missing key, to show that start-up overwrites it with 1
    // and vehicle 0 can never be locked.
    prefs().set_int(game::keys::cars(0), 0);
    load();
    EXPECT_EQ(prefs().get_int(game::keys::cars(0), 0), 1);
    EXPECT_EQ(s.room->Iterations, kVehicles);
    EXPECT_EQ(s.room->currentIndex, 0);
    EXPECT_TRUE(s.room->owned(0));
    EXPECT_FALSE(s.room->owned(1));
    // The first vehicle shows as authored: start button, no buy button.
    EXPECT_TRUE(active(s.start_button));
    EXPECT_TRUE(shown_buy_buttons().empty());
    // The rotation given to every shown vehicle is vehicle 1's.
    EXPECT_NEAR(s.room->startRot.w, s.cars[1]->transform().rotation().w, 1e-6);
}

TEST_F(ShowroomTest, SwipeLeftShowsTheNextVehicleRaisedAndTurnedLikeTheFirst) {
    load();
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, 1);
    EXPECT_EQ(swipejhaz::aircraftIndex, 1);
    EXPECT_EQ(shown_cars(), std::vector<int>{1});
    // A swipe raises the model relative to where it stands: it was built at y = 1, so kSwipeRaise
    // is added to 1. A pick sets a fixed height instead.
    EXPECT_NEAR(s.cars[1]->transform().position().y, 1 + swipejhaz::kSwipeRaise, 1e-5);
    const platform::Quat q = s.cars[1]->transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, s.room->startRot)), 1, 1e-5);
    EXPECT_FALSE(s.room->canMove);
    EXPECT_TRUE(world->log().contains("running"));
    // Going on to the next vehicle leaves the notices alone; going back hides them.
    EXPECT_TRUE(active(s.level2));
    // Without this wait the swipe back would fall into the hold of the first one and be ignored.
    settle();
    swipe(200);
    EXPECT_EQ(s.room->currentIndex, 0);
    EXPECT_EQ(shown_cars(), std::vector<int>{0});
    EXPECT_FALSE(active(s.level2));
    EXPECT_FALSE(active(s.level6));
}

TEST_F(ShowroomTest, AMoveHoldsFurtherMovesBackForHalfASecond) {
    load();
    swipe(-200);
    world->step_seconds(0.3);
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, 1);
    // The hold covers picks as well as swipes, so vehicle 4 is not shown.
    s.room->SelectCar(4);
    EXPECT_EQ(s.room->currentIndex, 1);
    world->step_seconds(0.3);  // 0.6 s after the first swipe
    // The two refused moves did not restart the hold. Had the swipe at 0.3 s done so, it would
    // last until about 0.8 s and this would still be false.
    EXPECT_TRUE(s.room->canMove);
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, 2);
    // The end of the first move took the button panel's position tween away.
    EXPECT_EQ(s.button_panel->get_component<platform::TweenPosition>(), nullptr);
}

TEST_F(ShowroomTest, SwipesPastEitherEndChangeNothing) {
    load();
    swipe(200);
    EXPECT_EQ(s.room->currentIndex, 0);
    // A refused swipe starts no hold, so the player can turn round and swipe the other way at
    // once.
    EXPECT_TRUE(s.room->canMove);
    EXPECT_EQ(shown_cars(), std::vector<int>{0});

    show(swipejhaz::kLastVehicle);
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, swipejhaz::kLastVehicle);
    EXPECT_TRUE(s.room->canMove);
    // Up and down are not browsing.
    swipe(0, 200);
    swipe(0, -200);
    EXPECT_EQ(s.room->currentIndex, swipejhaz::kLastVehicle);
    EXPECT_TRUE(s.room->canMove);
}

TEST_F(ShowroomTest, WithFewerModelsASwipeStopsAtTheLastOne) {
    load({.vehicles = 3});
    // Four swipes on three models go 0, 1, 2 and then stay at 2 twice. Prices, buttons and
    // statistics exist for seven vehicles, so the stop comes from the number of models.
    for (int i = 0; i < 4; ++i) {
        swipe(-200);
        settle();
    }
    EXPECT_EQ(s.room->currentIndex, 2);
    EXPECT_EQ(shown_cars(), std::vector<int>{2});
}

TEST_F(ShowroomTest, SwipesActOnlyWhileThePanelIsShown) {
    load();
    // A hidden panel must not react to a drag, nor keep it for later: the next swipe after showing
    // the panel moves by one vehicle, not two.
    s.panel->set_active(false);
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, 0);
    s.panel->set_active(true);
    swipe(-200);
    EXPECT_EQ(s.room->currentIndex, 1);
    // Re-entering the panel keeps the shown vehicle.
    s.panel->set_active(false);
    s.panel->set_active(true);
    world->step();
    EXPECT_EQ(s.room->currentIndex, 1);
}

TEST_F(ShowroomTest, APickPutsTheVehicleAtHeightOneAndIgnoresIndicesOutsideTheList) {
    load();
    // Placed off centre and too high, to show that a pick replaces only y and keeps x = 3 and z =
    // -2.
    s.cars[5]->transform().set_position(Vec3(3, 7, -2));
    s.room->SelectCar(5);
    EXPECT_EQ(s.room->currentIndex, 5);
    EXPECT_EQ(swipejhaz::aircraftIndex, 5);
    EXPECT_EQ(shown_cars(), std::vector<int>{5});
    const Vec3 p = s.cars[5]->transform().position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, swipejhaz::kPickHeight);
    EXPECT_FLOAT_EQ(p.z, -2);
    settle();
    // One below the first index, one past the last, and one far outside. Each is dropped without
    // changing the vehicle or starting a hold.
    for (int index : {-1, kVehicles, 100}) {
        s.room->SelectCar(index);
        EXPECT_EQ(s.room->currentIndex, 5) << index;
        EXPECT_TRUE(s.room->canMove) << index;
    }
}

// ---- camera rig ----

TEST_F(ShowroomTest, TheCameraRigTurnsBackToTheFrontTheShortWay) {
    // `yaw` is where the rig starts and `home` the yaw it must turn to. Both 0 and 360 face the
    // front; the choice decides the direction. From 300 the way up to 360 is 60 degrees, from 90
    // the way down to 0 is shorter, and the tie at 180 goes to 0.
    struct Case {
        float yaw;
        float home;
    };
    for (const Case c : {Case{300, 360}, Case{90, 0}, Case{180, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.yaw);
        restart();
        load();
        // The pitch of 10 shows that the turn levels the rig too and does not only correct its
        // yaw.
        s.rig->transform().set_local_euler_angles(Vec3(10, c.yaw, 0));
        s.room->ResetRotation();
        EXPECT_NEAR(s.rig_tween->from.y, c.yaw, 1e-3);
        EXPECT_EQ(s.rig_tween->to, Vec3(0, c.home, 0));
        EXPECT_TRUE(s.rig_tween->playing());
        world->step_seconds(0.5);
        // For a start at 300 halfway is 330, and for 90 it is 45. A turn the long way from 300
        // would be at 150 here, far outside the tolerance of 2 degrees.
        const float half = c.yaw + (c.home - c.yaw) * 0.5f;
        EXPECT_NEAR(platform::wrap_degrees(s.rig->transform().local_euler_angles().y),
                    platform::wrap_degrees(half), 2);
        world->step_seconds(0.6);
        const Vec3 e = s.rig->transform().local_euler_angles();
        // Measures the distance from 0 around the circle, so an end angle of 359.995 counts as
        // 0.005 away and not as a whole turn.
        EXPECT_NEAR(std::min(e.y, 360 - e.y), 0, 1e-2);
        EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-2);
    }
}

TEST_F(ShowroomTest, EveryMoveTurnsTheRigHome) {
    load();
    // More than half a turn round, so the tween started by the swipe has to aim at 360 and not at
    // 0.
    s.rig->transform().set_local_euler_angles(Vec3(0, 250, 0));
    swipe(-200);
    EXPECT_EQ(s.rig_tween->to, Vec3(0, 360, 0));
    world->step_seconds(1.1);
    const float yaw = s.rig->transform().local_euler_angles().y;
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 1e-2);
}

// ---- statistics and buttons ----

TEST_F(ShowroomTest, BarsGlideFromThePreviousVehiclesValuesToTheShownOnes) {
    load();
    show(3);
    // The bars must rest on vehicle 3 first, since the next glide is expected to start from
    // exactly these values.
    world->step_seconds(kGlide + 0.1);
    EXPECT_NEAR(s.engine->fill_amount(), kEngine[3], 1e-4);
    EXPECT_FALSE(s.room->toLerp);

    swipe(-200);  // 3 -> 4
    // Both lists hold engine, top speed and armour in that order.
    EXPECT_EQ(s.room->initialValue, (std::vector<float>{kEngine[3], kTopSpeed[3], kArmour[3]}));
    EXPECT_EQ(s.room->finalValue, (std::vector<float>{kEngine[4], kTopSpeed[4], kArmour[4]}));
    EXPECT_TRUE(s.room->toLerp);
    world->step_seconds(kGlide / 2);
    // Works for rising and falling bars and excludes both ends, so a bar that has not started or
    // has already jumped to its target fails.
    const auto between = [](float v, float a, float b) {
        return v > std::min(a, b) && v < std::max(a, b);
    };
    EXPECT_TRUE(between(s.engine->fill_amount(), kEngine[3], kEngine[4]))
        << s.engine->fill_amount();
    EXPECT_TRUE(between(s.top_speed->fill_amount(), kTopSpeed[3], kTopSpeed[4]))
        << s.top_speed->fill_amount();
    EXPECT_TRUE(between(s.armour->fill_amount(), kArmour[3], kArmour[4]))
        << s.armour->fill_amount();
    world->step_seconds(kGlide);
    EXPECT_NEAR(s.engine->fill_amount(), kEngine[4], 1e-4);
    EXPECT_NEAR(s.top_speed->fill_amount(), kTopSpeed[4], 1e-4);
    EXPECT_NEAR(s.armour->fill_amount(), kArmour[4], 1e-4);
    EXPECT_FALSE(s.room->toLerp);
}

TEST_F(ShowroomTest, BarsWithoutAGlideTimeOrValuesStillSettle) {
    load();
    // Set after load() because build() assigns the glide time and the full lists. With no glide
    // time the bars must still reach their targets and clear toLerp.
    s.room->timeToLerp = 0;
    s.room->Engine.resize(2);  // vehicles beyond the authored values read 0
    show(4);
    // Vehicle 4 lies past the two engine values left, so its engine bar reads 0, while the
    // untouched top speed list still gives 0.4.
    EXPECT_FLOAT_EQ(s.engine->fill_amount(), 0);
    EXPECT_NEAR(s.top_speed->fill_amount(), kTopSpeed[4], 1e-4);
    EXPECT_FALSE(s.room->toLerp);
}

TEST_F(ShowroomTest, ALockedVehicleShowsItsBuyButtonAndAnOwnedOneTheStartButton) {
    prefs().set_int(game::keys::cars(3), 1);
    load();
    show(2);
    EXPECT_EQ(shown_buy_buttons(), std::vector<int>{2});
    EXPECT_FALSE(active(s.start_button));
    show(3);
    EXPECT_TRUE(shown_buy_buttons().empty());
    EXPECT_TRUE(active(s.start_button));
    show(0);
    EXPECT_TRUE(shown_buy_buttons().empty());
    EXPECT_TRUE(active(s.start_button));
}

// ---- buying ----

TEST_F(ShowroomTest, BuyingWithExactlyThePriceSpendsEveryCoinAndUnlocksTheVehicle) {
    // Exactly the price of vehicle 2, the lowest balance that buys it: 1000 - 1000 leaves 0.
    prefs().set_int(game::keys::kGetCoins, 1000);
    load();
    show(2);
    s.room->BuyCars();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(prefs().get_int(game::keys::cars(2), 0), 1);
    EXPECT_TRUE(s.room->owned(2));
    EXPECT_TRUE(active(s.unlocked));
    EXPECT_TRUE(active(s.start_button));
    EXPECT_TRUE(shown_buy_buttons().empty());
    EXPECT_FALSE(active(s.not_enough));
    world->step_seconds(swipejhaz::kNewCarNotice + 0.05);
    EXPECT_FALSE(active(s.unlocked));
    // Bought once is bought: a second press costs nothing.
    prefs().set_int(game::keys::kGetCoins, 5000);
    // The balance of 5000 would pay the price of 1000 again, so only the ownership check can keep
    // it unchanged.
    s.room->BuyCars();
    EXPECT_EQ(coins(), 5000);
}

TEST_F(ShowroomTest, TooFewCoinsShowOnlyTheNotice) {
    // One coin short of the 1500 that vehicle 3 costs.
    prefs().set_int(game::keys::kGetCoins, 1499);
    load();
    show(3);
    s.room->BuyCars();
    EXPECT_TRUE(active(s.not_enough));
    EXPECT_EQ(coins(), 1499);
    // Asks for the key and not for its value, because a stored 0 would also read as not owned; a
    // refused purchase writes nothing at all.
    EXPECT_FALSE(prefs().has_key(game::keys::cars(3)));
    EXPECT_FALSE(active(s.unlocked));
    EXPECT_FALSE(active(s.start_button));
    EXPECT_EQ(shown_buy_buttons(), std::vector<int>{3});
    // The bought-out balance cannot go below zero: with no coins at all nothing changes either.
    prefs().set_int(game::keys::kGetCoins, 0);
    s.room->BuyCars();
    EXPECT_EQ(coins(), 0);
}

TEST_F(ShowroomTest, APriceThatIsNotAWholeNumberOfCoinsSellsNothing) {
    // Besides plain text, a negative number and an empty entry, there are two that begin with
    // digits: a parser stopping at the first odd character would sell for 12 or for 1. The last
    // exceeds 2147483647, the largest 32-bit int.
    for (const char* price : {"abc", "-100", "", "12 ", "1e3", "99999999999"}) {
        SCOPED_TRACE(price);
        // A new world for each price also brings a new log; otherwise the message from an earlier
        // price would satisfy the log check of a later one.
        restart();
        prefs().set_int(game::keys::kGetCoins, 10000);
        load();
        s.room->TotalCoins[2] = price;
        show(2);
        s.room->BuyCars();
        EXPECT_EQ(coins(), 10000);
        EXPECT_FALSE(prefs().has_key(game::keys::cars(2)));
        EXPECT_FALSE(active(s.unlocked));
        // A broken price is not the player's lack of coins, so the notice for too few coins stays
        // hidden as well.
        EXPECT_FALSE(active(s.not_enough));
        EXPECT_TRUE(world->log().contains("is not a whole number of coins"));
    }
}

TEST_F(ShowroomTest, AVehicleWithoutAPriceEntryIsNotForSale) {
    prefs().set_int(game::keys::kGetCoins, 10000);
    load();
    // Leaves prices for vehicles 0 to 2 only, so vehicle 5 has a model and a button but no entry
    // to read.
    s.room->TotalCoins.resize(3);
    show(5);
    s.room->BuyCars();
    EXPECT_EQ(coins(), 10000);
    EXPECT_FALSE(s.room->owned(5));
}

TEST_F(ShowroomTest, OddStoredValuesReadSafely) {
    prefs().set_int(game::keys::cars(3), 7);  // any value but 0 owns it
    prefs().set_int(game::keys::cars(4), -1);
    prefs().set_string(game::keys::cars(5), "yes");  // not a number: not owned, and said so
    prefs().set_string(game::keys::kGetCoins, "lots");
    load();
    EXPECT_TRUE(s.room->owned(3));
    EXPECT_TRUE(s.room->owned(4));
    EXPECT_FALSE(s.room->owned(5));
    EXPECT_FALSE(s.room->owned(-1));
    show(5);
    s.room->BuyCars();
    // The unreadable balance counts as no coins, which cannot cover the 2500 for vehicle 5.
    EXPECT_TRUE(active(s.not_enough));
    // The refused purchase must not write a number over the stored text.
    EXPECT_EQ(prefs().get_string(game::keys::kGetCoins), "lots");
    EXPECT_FALSE(world->log().lines(platform::LogLevel::Error).empty());
}

TEST_F(ShowroomTest, APurchaseShowsTheNewBalanceInBothCoinTexts) {
    prefs().set_int(game::keys::kGetCoins, 1200);
    load({.with_menu = true});
    EXPECT_EQ(s.showroom_coins->text, "1200");
    show(1);
    s.room->BuyCars();
    // 1200 coins less the 500 for vehicle 1. Both texts are updated by the purchase itself, with
    // no further frame run in between.
    EXPECT_EQ(s.menu_coins->text, "700");
    EXPECT_EQ(s.showroom_coins->text, "700");
}

// ---- starting ----

TEST_F(ShowroomTest, StartingWithAnOwnedVehicleHandsItsIndexToTheLevelAndMovesOn) {
    prefs().set_int(game::keys::cars(4), 1);
    load({.with_menu = true});
    // build() never sets this reference; the room has found the controller in the scene during
    // start-up.
    EXPECT_EQ(s.room->mainmenu.get(), s.menu.get());
    show(4);
    s.room->StartLevel();
    EXPECT_EQ(GameManagerScript::CurrentCar_active, 4);
    EXPECT_TRUE(engine_event_sent("TransportButtonClicked"));
}

TEST_F(ShowroomTest, WithoutAMenuControllerStartingStillChoosesTheVehicle) {
    load();
    EXPECT_FALSE(s.room->mainmenu);
    s.room->StartLevel();
    // Vehicle 0 is already owned, so there is nothing to buy; the call is here to show that it
    // gets by without a menu controller.
    s.room->BuyCars();
    EXPECT_EQ(GameManagerScript::CurrentCar_active, 0);
}

TEST_F(ShowroomTest, ALockedVehicleCannotBeStarted) {
    load({.with_menu = true});
    show(4);
    // Set to a known value first, so that the check after StartLevel() shows the locked vehicle's
    // index 4 was not handed over.
    GameManagerScript::CurrentCar_active = 0;
    s.room->StartLevel();
    EXPECT_EQ(GameManagerScript::CurrentCar_active, 0);
    EXPECT_FALSE(engine_event_sent("TransportButtonClicked"));
    // Once bought it can.
    prefs().set_int(game::keys::kGetCoins, 2000);
    s.room->BuyCars();
    s.room->StartLevel();
    EXPECT_EQ(GameManagerScript::CurrentCar_active, 4);
}

// ---- the authored showroom ----

// The showroom prefab on a canvas of its own: every vehicle can be reached by swiping and bought
// at its price, and a model dropped onto the turntable settles back where a pick puts it.
TEST_F(ShowroomTest, TheAuthoredShowroomSellsEveryVehicleInTurn) {
    // This scene replaces the fixture's build(), so `s` stays empty and the helpers that read it,
    // such as show() and shown_cars(), cannot be used here. swipe(), settle() and coins() need
    // only the world.
    world->scenes.add("NewMainMenu", [](platform::Scene& scene) {
        scene.create_object("Canvas").add_component<platform::Canvas>();
    });
    world->load_scene("NewMainMenu");
    world->step();
    GameObject* showroom_template = platform::load_prefab(*world, "menu/showroom");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // error list after a successful load.
    ASSERT_NE(showroom_template, nullptr) << world->log().lines(platform::LogLevel::Error).front();
    constexpr int kBudget = 1000000;
    prefs().set_int(game::keys::kGetCoins, kBudget);
    GameObject& showroom =
        world->instantiate(*showroom_template, &world->find("Canvas")->transform());
    world->step();
    auto* room = showroom.get_component_in_children<swipejhaz>();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->cars.size(), static_cast<std::size_t>(kVehicles));
    EXPECT_EQ(room->Iterations, kVehicles);
    // The loop below uses one index for models and buttons, so a difference in length has to end
    // the test here.
    ASSERT_EQ(room->coins_Button.size(), room->cars.size());
    ASSERT_TRUE(room->StartLevel_button && room->Engine_Bar && room->cameraParent);
    EXPECT_TRUE(room->StartLevel_button->active_self());

    int spent = 0;
    // Starts at 1 because vehicle 0 is owned from the start and shows the start button instead of
    // a price.
    for (int i = 1; i < kVehicles; ++i) {
        SCOPED_TRACE(i);
        swipe(-200);
        // Ends the hold so that the next round's swipe is accepted, and gives the bars the time
        // they need for the check at the end of this round.
        settle();
        ASSERT_EQ(room->currentIndex, i);
        for (int j = 0; j < kVehicles; ++j) EXPECT_EQ(room->cars[j]->active_self(), j == i) << j;
        EXPECT_TRUE(room->coins_Button[i]->active_self());
        EXPECT_FALSE(room->StartLevel_button->active_self());
        room->BuyCars();
        // Adds up the prices authored in the prefab, not kPrices, so changing a price there does
        // not break the test as long as the sum stays within the budget.
        spent += std::stoi(room->TotalCoins[i]);
        EXPECT_EQ(coins(), kBudget - spent);
        EXPECT_TRUE(room->StartLevel_button->active_self());
        EXPECT_FALSE(room->coins_Button[i]->active_self());
        EXPECT_NEAR(room->Engine_Bar->fill_amount(), room->Engine[i], 1e-4);
    }
    // Dropped by each swipe, the last model has come to rest on the turntable again.
    world->step_seconds(1);
    EXPECT_NEAR(room->cars[kVehicles - 1]->transform().position().y, swipejhaz::kPickHeight, 0.02);
    EXPECT_TRUE(world->log().lines(platform::LogLevel::Error).empty());
}

}  // namespace
