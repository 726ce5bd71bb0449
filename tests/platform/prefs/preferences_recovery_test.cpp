/*
 * Opens Preferences on folders whose files are damaged, blocked or locked, and checks the values
 * read, the errors logged and what is left on disk. The tests put each earlier run of the store in
 * its own scope, because it must be closed before its files are damaged and because recovery
 * happens in the constructor of the next one. Folder, log and errors() come from the shared
 * fixture, so the loops over several cases empty both the folder and the log before the next case.
 * Otherwise files set aside and errors logged by one case would be counted in the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/prefs_test_support.h"

namespace {

using platform::Preferences;
using prefs_test::PrefsFolder;
namespace fs = std::filesystem;

// Ways a file can stop being our preferences file.
struct Damage {
    const char* name;
    // Gets the path of the main file, not of the folder, and runs while no Preferences has it
    // open.
    std::function<void(const fs::path&)> apply;
};

const Damage kDamages[] = {
    {"garbage", [](const fs::path& f) { prefs_test::write_bytes(f, prefs_test::garbage(8192)); }},
    {"valid header, garbage pages",
     [](const fs::path& f) {
         const std::string bytes = prefs_test::read_bytes(f);
         // The first 100 bytes are SQLite's file header, so the file still looks like a database
         // and the damage shows only once its pages are read. The length stays as it was.
         prefs_test::write_bytes(f, bytes.substr(0, 100) + prefs_test::garbage(bytes.size() - 100));
     }},
    {"truncated", [](const fs::path& f) { fs::resize_file(f, 1000); }},
    {"another program's database",
     [](const fs::path& f) {
         // Without the removal the new table would be added beside the existing prefs table, and
         // the file would still hold the player's values.
         fs::remove(f);
         prefs_test::run_sql(f, "CREATE TABLE scores (name TEXT, points INTEGER)");
     }},
    {"key index out of step with its table",
     [](const fs::path& f) {
         fs::remove(f);
         // After the swap a lookup of GetCoins goes through an index that knows only Cars1 and
         // Cars2. Both tables have two rows, so the entry counts agree and only the keys give the
         // damage away. The 2000 stored here differs from the 1000 the test expects, so reading
         // this file instead of the copy would fail.
         prefs_test::run_sql(
             f,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
             "INSERT INTO prefs VALUES ('GetCoins', 2000), ('LevelsUnlocked', 4);"
             "CREATE TABLE other (key TEXT PRIMARY KEY NOT NULL, value);"
             "INSERT INTO other VALUES ('Cars1', 1), ('Cars2', 1);"
             "PRAGMA writable_schema = ON;"
             // The two key indexes (pages 3 and 5) swap tables: sound pages, wrong keys.
             "UPDATE sqlite_master SET rootpage = CASE name WHEN 'sqlite_autoindex_prefs_1' "
             "THEN 5 ELSE 3 END WHERE type = 'index';");
     }},
    {"preferences table of another layout",
     [](const fs::path& f) {
         // CREATE TABLE would fail if the old prefs table were still there. The new one has the
         // expected name, but an extra column and no primary key.
         fs::remove(f);
         prefs_test::run_sql(f, "CREATE TABLE prefs (key TEXT, value INTEGER, changed TEXT)");
     }},
};

using PreferencesRecovery = PrefsFolder;

// The copy is taken at each open, so it holds what the last successful open found.
TEST_F(PreferencesRecovery, ADamagedFileIsSetAsideAndTheLastGoodCopyRestored) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        {
            Preferences prefs(dir, log);
            prefs.set_int("GetCoins", 1000);
            prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.0000000+00:00");
        }
        {
            // This open copies the file while it holds 1000, and only then is 2000 written. The
            // main file and its copy now differ, so a later read of 1000 can only come from the
            // copy.
            Preferences prefs(dir, log);
            prefs.set_int("GetCoins", 2000);
        }
        damage.apply(file());
        // Read before the next open, which moves the file away. The bytes are compared with the
        // set-aside file below.
        const std::string damaged = prefs_test::read_bytes(file());
        {
            Preferences prefs(dir, log);
            EXPECT_TRUE(prefs.persistent());
            EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
            EXPECT_EQ(prefs.get_string("LastRewardTime"), "2026-12-23T15:04:05.0000000+00:00");
            // One line has to tell the whole story: which file, where it was put and what replaced
            // it.
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_TRUE(errors()[0].starts_with("prefs: [" + file().string() + "] ")) << errors()[0];
            EXPECT_NE(errors()[0].find("; set aside as prefs.sqlite.damaged-"), std::string::npos) << errors()[0];
            EXPECT_NE(errors()[0].find("; restored from the last good copy prefs.sqlite.bak"), std::string::npos);
            const auto aside = prefs_test::set_aside(dir, "prefs.sqlite");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(prefs_test::read_bytes(aside[0]) == damaged);  // kept as found, for a look later
            // Written after the recovery, so the next open shows that the restored file takes new
            // writes and is not damaged in turn.
            prefs.set_int("LevelsUnlocked", 3);
        }
        log.clear();
        {
            Preferences prefs(dir, log);
            EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
            EXPECT_EQ(prefs.get_int("LevelsUnlocked"), 3);
            EXPECT_TRUE(errors().empty());
        }
        fs::remove_all(dir);
        log.clear();
    }
}

using PreferencesFirstRun = PrefsFolder;

TEST_F(PreferencesFirstRun, ADamagedFileWithNoGoodCopyStartsAsAFirstRun) {
    for (const bool garbage_copy : {false, true}) {
        SCOPED_TRACE(garbage_copy ? "garbage copy" : "no copy");
        fs::create_directories(dir);
        prefs_test::write_bytes(file(), prefs_test::garbage(4096));
        // The second pass spoils the copy as well, so there is nothing to restore from in either
        // pass.
        if (garbage_copy) prefs_test::write_bytes(file(".bak"), prefs_test::garbage(4096));
        {
            Preferences prefs(dir, log);
            EXPECT_TRUE(prefs.persistent());
            EXPECT_TRUE(prefs.all().empty());
            EXPECT_EQ(prefs.get_int("LevelsUnlocked", 1), 1);
            // Still a single error when both files are bad, though the copy is then set aside too,
            // under its own name.
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_NE(errors()[0].find("starting as a first run"), std::string::npos) << errors()[0];
            EXPECT_EQ(prefs_test::set_aside(dir, "prefs.sqlite").size(), 1u);
            EXPECT_EQ(prefs_test::set_aside(dir, "prefs.sqlite.bak").size(), garbage_copy ? 1u : 0u);
            prefs.set_int("GetCoins", 1000);
        }
        log.clear();
        {
            Preferences prefs(dir, log);
            EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
            EXPECT_TRUE(errors().empty());
        }
        // The copy taken at that open is sound again.
        prefs_test::write_bytes(file(), prefs_test::garbage(4096));
        {
            // The main file has just been overwritten, so 1000 must come from the copy taken by
            // the open before this one.
            Preferences prefs(dir, log);
            EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
        }
        fs::remove_all(dir);
        log.clear();
    }
}

using PreferencesSideFiles = PrefsFolder;

TEST_F(PreferencesSideFiles, DamagedJournalFilesBesideASoundFileLoseNothingItHolds) {
    struct Row {
        const char* name;
        std::function<void(const fs::path& dir)> damage;
        // Whether the open must log an error. The values have to survive either way.
        bool reported;
    };
    const Row rows[] = {
        {"garbage journal and index",
         [](const fs::path& d) {
             prefs_test::write_bytes(d / "prefs.sqlite-wal", prefs_test::garbage(5000));
             prefs_test::write_bytes(d / "prefs.sqlite-shm", prefs_test::garbage(32768));
         },
         false},
        {"index is a folder", [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite-shm"); }, true},
        {"journal is a folder", [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite-wal"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            Preferences prefs(dir, log);
            prefs.set_int("GetCoins", 1000);
        }
        // The store above was closed normally, when SQLite moves the journal's content into the
        // main file. The side files spoiled here therefore hold nothing that is needed.
        row.damage(dir);
        {
            Preferences prefs(dir, log);
            EXPECT_TRUE(prefs.persistent());
            EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
            EXPECT_EQ(errors().empty(), !row.reported) << testing::PrintToString(errors());
            prefs.set_int("GetCoins", 2000);
        }
        Preferences prefs(dir, log);
        EXPECT_EQ(prefs.get_int("GetCoins"), 2000);
        fs::remove_all(dir);
        log.clear();
    }
}

// After a crash the last writes are only in the journal; a damaged index must not lose them.
TEST_F(PreferencesSideFiles, AGarbageIndexAfterACrashKeepsTheWritesInTheJournal) {
    prefs_test::write_then_get_killed(dir, [](Preferences& prefs) { prefs.set_int("GetCoins", 1000); });
    // A normal close would have removed the index, and the test would then prove nothing. The
    // killed writer leaves it behind, and SQLite can rebuild it from the journal.
    ASSERT_TRUE(fs::exists(file("-shm")));
    prefs_test::write_bytes(file("-shm"), prefs_test::garbage(32768));
    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
}

// A damaged file's journal goes with it: replayed into the restored copy it would mix two files.
TEST_F(PreferencesSideFiles, ADamagedFileTakesItsJournalAlongWhenSetAside) {
    { Preferences prefs(dir, log); prefs.set_int("GetCoins", 1000); }
    // The killed run first copies the file with 1000 in it, then leaves its 2000 in the journal.
    // Reading 2000 below would mean that journal had been replayed into the restored copy.
    prefs_test::write_then_get_killed(dir, [](Preferences& prefs) { prefs.set_int("GetCoins", 2000); });
    ASSERT_TRUE(fs::exists(file("-wal")));
    prefs_test::write_bytes(file(), prefs_test::garbage(8192));
    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
    const auto aside = prefs_test::entries_starting(dir, "prefs.sqlite.damaged-");
    EXPECT_TRUE(std::any_of(aside.begin(), aside.end(),
                            [](const fs::path& p) { return p.filename().string().ends_with("-wal"); }));
}

using PreferencesInMemory = PrefsFolder;

TEST_F(PreferencesInMemory, AnUnusableFolderKeepsTheStoreWorkingInMemory) {
    struct Row {
        const char* name;
        // Prepares the folder and returns the path to open as data folder, which in the first row
        // is a plain file inside it.
        std::function<fs::path(const fs::path& dir)> data_dir;
    };
    const Row rows[] = {
        {"data folder is a file",
         [](const fs::path& d) {
             fs::create_directories(d);
             prefs_test::write_bytes(d / "occupied", "x");
             return d / "occupied";
         }},
        {"preferences file is a folder",
         [](const fs::path& d) {
             fs::create_directories(d / "prefs.sqlite");
             return d;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Preferences prefs(row.data_dir(dir), log);
        EXPECT_FALSE(prefs.persistent());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("kept in memory for this run"), std::string::npos) << errors()[0];
        prefs.set_int("GetCoins", 1000);
        prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.0000000+00:00");
        // Deleting has to work in memory as well, not just setting.
        prefs.delete_key("LastRewardTime");
        EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
        EXPECT_FALSE(prefs.has_key("LastRewardTime"));
        EXPECT_EQ(errors().size(), 1u);  // said once, not at every write
        fs::remove_all(dir);
        log.clear();
    }
}

// Its journal files are in use by the program holding the lock: they must stay where they are.
// The store is read all the same, and the writes wait in memory until the lock is released.
TEST_F(PreferencesInMemory, AFileLockedByAnotherProgramIsReadAndItsWritesWait) {
    { Preferences prefs(dir, log); prefs.set_int("GetCoins", 1000); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The inserted row stays uncommitted, so the
    // store must neither see it nor keep it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Rate', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Preferences prefs(dir, log);
        EXPECT_EQ(prefs.get_int("GetCoins"), 1000);
        EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
        prefs.set_int("GetCoins", 1500);
        EXPECT_FALSE(prefs.commit());
        EXPECT_FALSE(prefs.commit());  // retried every frame, said once
        EXPECT_EQ(prefs.get_int("GetCoins"), 1500);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("kept in memory and saved when the file takes them"),
                  std::string::npos)
            << errors()[0];
        EXPECT_EQ(
            prefs.take_notices(),
            std::vector<std::string>{
                "Progress cannot be saved right now. The game keeps it and saves it when it can."});
        // A locked file must not be mistaken for a damaged one and moved away under the program
        // using it.
        EXPECT_TRUE(prefs_test::entries_starting(dir, "prefs.sqlite.damaged-").empty());
        // The rollback releases the lock, and the next commit saves the waiting 1500 without it
        // being set again.
        EXPECT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(prefs.commit());
    }
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK) << sqlite3_errmsg(other);
    log.clear();
    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.get_int("GetCoins"), 1500);
    // The other program's row was rolled back, so only the store's own write is in the file.
    EXPECT_FALSE(prefs.has_key("Rate"));
    EXPECT_TRUE(errors().empty());
}

}  // namespace
