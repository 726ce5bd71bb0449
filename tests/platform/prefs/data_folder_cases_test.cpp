// What the game does with each state a data folder can be found in: what it plays with, what it
// leaves on disk and what the player is told. Before each case the folder holds a player with
// 2000 coins whose last good copy (taken at an earlier open) holds 1000, so the values show
// which of the two the game plays with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "platform/prefs/prefs_disk.h"
#include "tests/platform/prefs/prefs_test_support.h"
#include "tests/support/named_case.h"

namespace {

namespace fs = std::filesystem;
using platform::Preferences;
using platform::PrefsDiskFaults;

constexpr const char* kRestored = "Your progress was restored from its backup copy.";
constexpr const char* kUnwritable = "Progress cannot be saved: the save folder cannot be written.";
constexpr const char* kCannotSaveNow =
    "Progress cannot be saved right now. The game keeps it and saves it when it can.";
constexpr const char* kOtherCopy =
    "Another copy of the game is using this save folder: progress made here is not saved.";

enum class Saves {
    Yes,                  // a new write reaches the file at the end of the frame
    WhenTheDiskRecovers,  // it is kept in memory and saved once the fault is gone
    NotThisRun,           // it lives in memory for the run
};

struct FolderCase : testing_support::NamedCase {
    std::function<void(const fs::path& dir)> make;  // turns the saved folder into the case
    PrefsDiskFaults faults;                         // how the disk misbehaves while the game runs
    int plays_with;                                 // the coins the game reads
    std::vector<std::string> told;                  // notices for the player at open
    Saves saves;
    bool damaged_kept = false;  // the file found is kept aside as prefs.sqlite.damaged-...
};

PrefsDiskFaults full_disk() {
    PrefsDiskFaults f;
    f.full = true;
    return f;
}

PrefsDiskFaults read_only_folder() {
    PrefsDiskFaults f;
    f.read_only = true;
    return f;
}

const FolderCase kCases[] = {
    {"random bytes",
     [](const fs::path& d) {
         prefs_test::write_bytes(d / "prefs.sqlite", prefs_test::garbage(8192));
     },
     {},
     1000,
     {kRestored},
     Saves::Yes,
     true},
    {"truncated",
     [](const fs::path& d) { fs::resize_file(d / "prefs.sqlite", 1000); },
     {},
     1000,
     {kRestored},
     Saves::Yes,
     true},
    {"zero-length",
     [](const fs::path& d) { fs::resize_file(d / "prefs.sqlite", 0); },
     {},
     1000,
     {kRestored},
     Saves::Yes},
    {"main file missing",
     [](const fs::path& d) { fs::remove(d / "prefs.sqlite"); },
     {},
     1000,
     {kRestored},
     Saves::Yes},
    {"garbage journal and index",
     [](const fs::path& d) {
         prefs_test::write_bytes(d / "prefs.sqlite-wal", prefs_test::garbage(5000));
         prefs_test::write_bytes(d / "prefs.sqlite-shm", prefs_test::garbage(32768));
     },
     {},
     2000,
     {},
     Saves::Yes},
    {"a folder in place of the file",
     [](const fs::path& d) {
         fs::remove(d / "prefs.sqlite");
         fs::create_directory(d / "prefs.sqlite");
     },
     {},
     1000,
     {kUnwritable},
     Saves::NotThisRun},
    {"read-only folder",
     [](const fs::path&) {},
     read_only_folder(),
     2000,
     {kUnwritable},
     Saves::NotThisRun},
    {"full disk", [](const fs::path&) {}, full_disk(), 2000, {}, Saves::WhenTheDiskRecovers},
};

class PrefsDataFolder : public prefs_test::PrefsFolder,
                        public ::testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override {
        {
            Preferences prefs(dir, log);
            prefs.set_int("GetCoins", 1000);
        }
        Preferences prefs(dir, log);  // takes the copy with 1000 in it
        prefs.set_int("GetCoins", 2000);
    }
    void TearDown() override {
        platform::set_prefs_disk_faults(nullptr);
        PrefsFolder::TearDown();
    }
};

TEST_P(PrefsDataFolder, PlaysWithWhatItCanReadKeepsEveryWriteItCanAndSaysSo) {
    const FolderCase& c = GetParam();
    c.make(dir);
    log.clear();
    PrefsDiskFaults faults = c.faults;
    platform::set_prefs_disk_faults(&faults);
    {
        Preferences prefs(dir, log);
        EXPECT_EQ(prefs.get_int("GetCoins"), c.plays_with);
        EXPECT_EQ(prefs.take_notices(), c.told);
        EXPECT_EQ(prefs_test::set_aside(dir, "prefs.sqlite").size(), c.damaged_kept ? 1u : 0u);

        prefs.set_int("GetCoins", 3000);
        EXPECT_EQ(prefs.commit(), c.saves == Saves::Yes);
        EXPECT_EQ(prefs.get_int("GetCoins"), 3000);  // played with all the same
        if (c.saves == Saves::WhenTheDiskRecovers) {
            EXPECT_FALSE(prefs.commit());
            EXPECT_EQ(prefs.take_notices(), std::vector<std::string>{kCannotSaveNow});  // once
            faults.full = false;
            EXPECT_TRUE(prefs.commit());
        }
        EXPECT_TRUE(prefs.take_notices().empty());
        // Every problem is in the log; a sound folder logs nothing.
        EXPECT_EQ(errors().empty(), c.told.empty() && c.saves == Saves::Yes)
            << testing::PrintToString(errors());
    }
    platform::set_prefs_disk_faults(nullptr);
    log.clear();
    Preferences after(dir, log);
    EXPECT_EQ(after.get_int("GetCoins"), c.saves == Saves::NotThisRun ? c.plays_with : 3000);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDataFolder, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A second copy of the game on the same folder reads it and writes nothing; the first one is
// not disturbed.
using PrefsSecondCopy = prefs_test::PrefsFolder;

TEST_F(PrefsSecondCopy, ASecondCopyOfTheGameReadsTheFolderAndSavesNothing) {
    Preferences first(dir, log);
    first.set_int("GetCoins", 1000);
    ASSERT_TRUE(first.commit());
    {
        Preferences second(dir, log);
        EXPECT_TRUE(second.used_by_another_copy());
        EXPECT_EQ(second.get_int("GetCoins"), 1000);
        EXPECT_EQ(second.take_notices(), std::vector<std::string>{kOtherCopy});
        second.set_int("GetCoins", 5);
        EXPECT_FALSE(second.commit());
    }
    first.set_int("LevelsUnlocked", 2);
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(first.get_int("GetCoins"), 1000);
}

}  // namespace
