// The engine commits each frame's preference writes as one transaction at the end of the frame,
// and at once when asked (focus loss, a stop signal), before a scene load and on quit. Reads see
// the writes at once; another reader of the file sees them only once committed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/prefs_test_support.h"
#include "tests/support/test_world.h"

namespace {

using testing_support::TestWorld;

// The integer stored under `key`, read straight from the file as another program would.
std::optional<int> on_disk(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

using FrameCommit = prefs_test::PrefsFolder;

TEST_F(FrameCommit, AFramesWritesReachTheFileTogetherAtItsEnd) {
    TestWorld world({.data_dir = dir});
    world.scenes.add("menu", [](platform::Scene&) {});
    world.step();
    auto& prefs = world.prefs();
    prefs.set_int("GetCoins", 1500);
    prefs.set_int("Cars1", 1);
    EXPECT_EQ(prefs.get_int("Cars1"), 1);
    EXPECT_EQ(on_disk(file(), "GetCoins"), std::nullopt);
    world.step();
    EXPECT_EQ(on_disk(file(), "GetCoins"), 1500);
    EXPECT_EQ(on_disk(file(), "Cars1"), 1);

    prefs.set_int("GetCoins", 500);
    world.commit_prefs();  // the window lost focus
    EXPECT_EQ(on_disk(file(), "GetCoins"), 500);

    prefs.set_int("LevelsUnlocked", 2);
    world.load_scene("menu");
    world.step_frame(0);  // the load itself comes first in the frame
    EXPECT_EQ(on_disk(file(), "LevelsUnlocked"), 2);

    prefs.set_int("completed1", 1);
    world.shutdown();
    EXPECT_EQ(on_disk(file(), "completed1"), 1);
}

TEST_F(FrameCommit, ThePlayerIsToldOnScreenWhenProgressWasRestored) {
    {
        platform::Preferences prefs(dir, log);
        prefs.set_int("GetCoins", 1000);
    }
    { platform::Preferences prefs(dir, log); }
    prefs_test::write_bytes(file(), prefs_test::garbage(4096));
    TestWorld world({.data_dir = dir});
    EXPECT_EQ(world.prefs().get_int("GetCoins"), 1000);
    const auto& toasts = world.system<platform::Services>().toasts().requests();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Your progress was restored from its backup copy.");
}

}  // namespace
