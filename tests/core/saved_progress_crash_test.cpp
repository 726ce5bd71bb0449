// Updates the game makes to several keys at once are all-or-nothing on disk. Each case runs the
// real components in a child process whose store is stopped right after its N-th file sync, for
// every N from the first sync to the last: the process ends there, or every later file operation
// fails and the game runs on. The saved state that is read afterwards must be wholly the one
// before the update or wholly the one after it, and never empty.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/saved_state.h"
#include "menu/daily_rewards.h"
#include "menu/daily_rewards_interface.h"
#include "menu/mm_controller.h"
#include "menu/swipejhaz.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/prefs_disk.h"
#include "platform/util/date_time.h"
#include "tests/core/level_fixture.h"
#include "tests/platform/prefs/prefs_test_support.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefValue;
using testing_support::TestWorld;

constexpr int kStopped = 42;  // the child's exit code when its store was stopped

enum class Stop { EndTheProcess, RefuseAllIo };

struct Case : testing_support::NamedCase {
    std::function<void(platform::Preferences&)> before;  // the saved state before the update
    std::function<void(TestWorld&)> update;              // loads a scene and makes the update
    std::vector<std::string> keys;                       // what the update writes together
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

using Snapshot = std::map<std::string, std::optional<PrefValue>>;

Snapshot snapshot(platform::Preferences& prefs, const std::vector<std::string>& keys) {
    Snapshot out;
    for (const std::string& key : keys) {
        std::optional<PrefValue> v;
        for (const auto& e : prefs.all())
            if (e.key == key) v = e.value;
        out[key] = v;
    }
    return out;
}

// ---- the updates, through the game's own components ----

void buy_the_second_vehicle(TestWorld& world) {
    world.scenes.add("NewMainMenu", [](platform::Scene& scene) {
        auto& room = scene.create_object("Showroom").add_component<game::swipejhaz>();
        auto& stage = scene.create_object("Stage");
        for (const char* name : {"Truck", "SportsCar", "Bike"}) {
            auto& car = scene.create_object(name);
            car.transform().set_parent(&stage.transform(), false);
            room.cars.push_back(car);
        }
        room.TotalCoins = {"0", "1000", "2000"};
    });
    world.load_scene("NewMainMenu");
    world.step();
    auto* room = world.find_object_of_type<game::swipejhaz>();
    room->currentIndex = 1;
    room->BuyCars();
    world.step();
}

platform::LocalDateTime noon() {
    return *platform::make_date_time({.year = 2026, .month = 12, .day = 23, .hour = 12}, 60);
}

void claim_the_daily_reward(TestWorld& world) {
    platform::set_local_clock(noon);
    world.scenes.add("NewMainMenu", [](platform::Scene& scene) {
        auto& panel = scene.create_object("DailyRewardPanel");
        auto& rules = panel.add_component<game::DailyRewards>();
        for (int d = 1; d <= 7; ++d)
            rules.rewards.push_back(game::Reward{"Coins", 100 * d, "coins"});
        panel.add_component<game::DailyRewardsInterface>();
    });
    world.load_scene("NewMainMenu");
    world.step();
    world.find_object_of_type<game::DailyRewards>()->ClaimPrize();
    world.step();
}

void win_level_three(TestWorld& world) {
    platform::reset_game_statics();
    game::MMControllerStatics::currentLevel = 3;
    core_testing::Level level;
    core_testing::LevelOptions options;
    options.with_ads = false;
    core_testing::add_level_scene(world, options, level);
    world.load_scene(options.scene);
    world.step();
    level.ui->LevelComlete();
    world.step();
}

// Opening alone restores a store whose main file is gone, from the copy beside it.
void open_the_store(TestWorld& world) {
    world.prefs();
    world.step();
}

void saved_player(platform::Preferences& prefs) {
    prefs.set_int(game::keys::kGetCoins, 2500);
    prefs.set_int(game::keys::kLevelsUnlocked, 3);
    prefs.set_int(game::keys::completed(1), 1);
    prefs.set_int(game::keys::completed(2), 1);
    prefs.set_int(game::keys::kLastReward, 2);
    prefs.set_string(game::keys::kLastRewardTime, "2026-12-21T12:00:00.0000000+01:00");
}

const std::vector<std::string> kSavedPlayerKeys = {
    "GetCoins", "LevelsUnlocked", "completed1", "completed2", "LastReward", "LastRewardTime"};

class SavedProgressCrash : public prefs_test::PrefsFolder,
                           public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        platform::set_local_clock(nullptr);
        PrefsFolder::TearDown();
    }

    void SetUp() override {
        // Memory-backed when the machine has such a folder: a stopped process leaves the same
        // files there, and the hundreds of syncs of the case cost nothing.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) dir = "/dev/shm" / dir.filename();
    }

    // A fresh folder holding the state before the update: written twice, so that the last good
    // copy beside it holds it too.
    void prepare() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        for (int twice = 0; twice < 2; ++twice) {
            platform::Preferences prefs(dir, log);
            GetParam().before(prefs);
        }
        if (std::string(GetParam().name).starts_with("restore")) damage();
    }

    void damage() {
        if (std::string(GetParam().name) == "restore a missing file") {
            fs::remove(file());
        } else {
            prefs_test::write_bytes(file(), prefs_test::garbage(8192));
        }
    }

    // Runs the update in a child whose store stops after sync number `stop_at` (never when 0).
    // True when the store was stopped, false when the update finished first.
    bool run(int stop_at, Stop how) {
        const pid_t pid = fork();
        if (pid == 0) {
            platform::PrefsDiskFaults faults;
            bool stopped = false;
            faults.after_sync = [&](int n) {
                if (n != stop_at) return;
                if (how == Stop::EndTheProcess) _exit(kStopped);
                faults.refuse_all = true;
                stopped = true;
            };
            platform::set_prefs_disk_faults(&faults);
            {
                TestWorld world(platform::WorldConfig{
                    .data_dir = dir, .asset_dir = TOLVANEER_ASSET_DIR, .seed = 0});
                GetParam().update(world);
            }
            _exit(stopped ? kStopped : 0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "the child crashed";
        return WIFEXITED(status) && WEXITSTATUS(status) == kStopped;
    }

    Snapshot read_back() {
        platform::Preferences prefs(dir, log);
        EXPECT_FALSE(prefs.all().empty()) << "the store came back empty";
        return snapshot(prefs, GetParam().keys);
    }
};

TEST_P(SavedProgressCrash, EveryStopLeavesTheUpdateWhollyBeforeOrWhollyAfter) {
    prepare();
    const Snapshot before = read_back();
    prepare();
    ASSERT_FALSE(run(0, Stop::EndTheProcess));
    const Snapshot after = read_back();
    if (!std::string(GetParam().name).starts_with("restore")) {
        ASSERT_NE(before, after);
    }

    for (const Stop how : {Stop::EndTheProcess, Stop::RefuseAllIo}) {
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(testing::Message() << (how == Stop::EndTheProcess ? "ended" : "refused")
                                            << " after sync " << n);
            prepare();
            if (!run(n, how)) break;
            const Snapshot found = read_back();
            EXPECT_TRUE(found == before || found == after) << testing::PrintToString(found);
            ASSERT_LT(n, 200) << "the update never ends";
        }
        EXPECT_GT(n, 2) << "the update should take several syncs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Updates, SavedProgressCrash,
    ::testing::Values(
        Case{"purchase",
             [](platform::Preferences& p) { p.set_int(game::keys::kGetCoins, 2500); },
             buy_the_second_vehicle,
             {"GetCoins", "Cars1"}},
        Case{"daily claim",
             [](platform::Preferences& p) { p.set_int(game::keys::kGetCoins, 500); },
             claim_the_daily_reward,
             {"GetCoins", "LastReward", "LastRewardTime", "DebugTime"}},
        Case{"won level",
             [](platform::Preferences& p) {
                 p.set_int(game::keys::kGetCoins, 300);
                 p.set_int(game::keys::kLevelsUnlocked, 3);
             },
             win_level_three,
             {"GetCoins", "LevelsUnlocked", "completed3"}},
        Case{"restore a missing file", saved_player, open_the_store, kSavedPlayerKeys},
        Case{"restore a damaged file", saved_player, open_the_store, kSavedPlayerKeys}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
