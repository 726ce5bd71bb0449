/*
 * Drives the preference store through whole lifetimes: one store object writes to a fresh folder
 * and is destroyed, then a second one on the same folder must read the values back. Other cases
 * end the writer with a kill signal, or plant values in the database file with raw SQL while no
 * store has it open. The fixture supplies the folder and the log, and both outlive the stores.
 * Most cases also check that log for errors, since a value of the wrong type falls back to the
 * default without failing the call.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <variant>

#include "tests/platform/prefs/prefs_test_support.h"

namespace {

using platform::OddPrefValue;
using platform::PrefEntry;
using platform::Preferences;
using prefs_test::PrefsFolder;
namespace fs = std::filesystem;

// The quote and semicolon would end the statement early if a key were pasted into SQL text, so a
// correct round trip shows that keys are handled as data.
constexpr const char* kSqlLikeKey = "x'); DROP TABLE prefs; --";

using PreferencesStore = PrefsFolder;

TEST_F(PreferencesStore, FirstRunReadsDefaultsAndValuesSurviveARestart) {
    {
        // The inner scope ends this store before the second one opens the same folder, so the
        // later reads come from disk and not from memory.
        Preferences prefs(dir, log);
        EXPECT_TRUE(prefs.persistent());
        EXPECT_EQ(prefs.get_int("GetCoins"), 0);
        EXPECT_EQ(prefs.get_int("LevelsUnlocked", 1), 1);
        EXPECT_EQ(prefs.get_string("LastRewardTime"), "");
        EXPECT_EQ(prefs.get_string("LastRewardTime", "none"), "none");
        EXPECT_FALSE(prefs.has_key("GetCoins"));
        EXPECT_TRUE(prefs.all().empty());

        prefs.set_int("GetCoins", 1000);
        prefs.set_int("GetCoins", 2000);
        prefs.set_int("LevelsUnlocked", 4);
        prefs.set_int("completed12", 1);
        prefs.set_int("low", INT_MIN);
        prefs.set_int("high", INT_MAX);
        prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.1234567+01:00");
        prefs.set_string(kSqlLikeKey, "'; DELETE FROM prefs; --");
        // The empty key is an ordinary key. The explicit length of 3 keeps the zero byte; built
        // from the literal alone, the string would stop at "a".
        prefs.set_string("", std::string("a\0b", 3));
        EXPECT_EQ(prefs.get_int("GetCoins"), 2000);  // read back at once, before any restart
    }
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(fs::exists(file(".bak")));

    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.get_int("GetCoins"), 2000);
    EXPECT_EQ(prefs.get_int("LevelsUnlocked", 1), 4);
    EXPECT_EQ(prefs.get_int("completed12"), 1);
    EXPECT_EQ(prefs.get_int("low"), INT_MIN);
    EXPECT_EQ(prefs.get_int("high"), INT_MAX);
    EXPECT_EQ(prefs.get_string("LastRewardTime"), "2026-12-23T15:04:05.1234567+01:00");
    EXPECT_EQ(prefs.get_string(kSqlLikeKey), "'; DELETE FROM prefs; --");
    EXPECT_EQ(prefs.get_string(""), std::string("a\0b", 3));
    // all() lists keys in byte order, so the empty key leads and capitals sort before small
    // letters: "LevelsUnlocked" comes before "completed12". The comparison covers order as well as
    // content, and a leftover of the first GetCoins write would show up as an extra entry.
    const std::vector<PrefEntry> expected = {
        {"", std::string("a\0b", 3)},
        {"GetCoins", 2000},
        {"LastRewardTime", std::string("2026-12-23T15:04:05.1234567+01:00")},
        {"LevelsUnlocked", 4},
        {"completed12", 1},
        {"high", INT_MAX},
        {"low", INT_MIN},
        {kSqlLikeKey, std::string("'; DELETE FROM prefs; --")},
    };
    EXPECT_EQ(prefs.all(), expected);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PreferencesStore, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    {
        // This store closes normally, so 5 and 3 are stored before the killed writer starts.
        // Reading either of them later would mean that writer's changes were lost.
        Preferences prefs(dir, log);
        prefs.set_int("GetCoins", 5);
        prefs.set_int("LastReward", 3);
    }
    // The callback runs in a forked child, which commits and is then killed. An update, an insert
    // and a deletion each have to come through.
    prefs_test::write_then_get_killed(dir, [](Preferences& prefs) {
        prefs.set_int("GetCoins", 1005);
        prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.0000000+00:00");
        prefs.delete_key("LastReward");
    });
    EXPECT_TRUE(fs::exists(file("-wal")));  // the writes never reached the main file: no clean close

    Preferences prefs(dir, log);
    EXPECT_EQ(prefs.get_int("GetCoins"), 1005);
    EXPECT_EQ(prefs.get_string("LastRewardTime"), "2026-12-23T15:04:05.0000000+00:00");
    EXPECT_FALSE(prefs.has_key("LastReward"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PreferencesStore, DeletedKeysReadAsDefaultsAndStayDeleted) {
    {
        Preferences prefs(dir, log);
        prefs.set_int("LastReward", 3);
        prefs.set_string("LastRewardTime", "2026-12-23T15:04:05.0000000+00:00");
        prefs.set_int("DebugTime", 24);
        prefs.set_int("GetCoins", 700);
        prefs.delete_key("LastReward");
        prefs.delete_key("LastRewardTime");
        prefs.delete_key("DebugTime");
        // Deleting a key that was never stored is not an error; the empty error list at the end
        // covers this call too.
        prefs.delete_key("never written");
        EXPECT_FALSE(prefs.has_key("LastReward"));
        EXPECT_EQ(prefs.get_int("LastReward", 9), 9);
        EXPECT_EQ(prefs.get_string("LastRewardTime", "absent"), "absent");
        prefs.set_int("DebugTime", 48);  // a key can come back after it was deleted
    }
    Preferences prefs(dir, log);
    EXPECT_FALSE(prefs.has_key("LastReward"));
    EXPECT_FALSE(prefs.has_key("LastRewardTime"));
    EXPECT_EQ(prefs.get_int("DebugTime"), 48);
    EXPECT_EQ(prefs.get_int("GetCoins"), 700);
    EXPECT_TRUE(errors().empty());
}

using PreferencesTypes = PrefsFolder;

// A value of another type, or one the game never writes, reads as the default: never converted.
TEST_F(PreferencesTypes, AValueOfTheWrongTypeReadsAsTheDefaultWithOneErrorPerKey) {
    // One stored value and what each getter makes of it when the defaults are 7 and "d".
    struct Row {
        const char* key;
        const char* stored;  // as an SQL literal
        int as_int;
        const char* as_string;
        // What all() reports for the value; empty when it is a plain int or string.
        std::optional<OddPrefValue> odd;
    };
    // Digits in a text value stay text, so '12' gives get_int the default 7. 4294967296 is 2^32,
    // which cut to 32 bits would read as 0, so the range has to be checked before narrowing.
    const Row rows[] = {
        {"int", "42", 42, "d", std::nullopt},
        {"text", "'LastRewardTime'", 7, "LastRewardTime", std::nullopt},
        {"digits", "'12'", 7, "12", std::nullopt},
        {"real", "1.5", 7, "d", OddPrefValue{"a real number"}},
        {"blob", "x'00ff'", 7, "d", OddPrefValue{"a blob"}},
        {"null", "NULL", 7, "d", OddPrefValue{"null"}},
        {"wide", "4294967296", 7, "d", OddPrefValue{"an integer outside the 32-bit range"}},
    };
    { Preferences create(dir, log); }
    // The store above has created the table and closed. The value is spliced in unquoted because
    // it is already an SQL literal: the "wide" row becomes VALUES ('wide', 4294967296).
    for (const Row& row : rows)
        prefs_test::run_sql(file(), ("INSERT INTO prefs VALUES ('" + std::string(row.key) + "', " + row.stored + ")").c_str());

    Preferences prefs(dir, log);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // The second round repeats the mismatched reads without adding a log line. "real" fails
        // both getters in both rounds, four failures in total, and still leaves one error.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(prefs.get_int(row.key, 7), row.as_int);
            EXPECT_EQ(prefs.get_string(row.key, "d"), row.as_string);
        }
        // A key whose value neither getter accepts is still present.
        EXPECT_TRUE(prefs.has_key(row.key));
        EXPECT_EQ(log.lines(platform::LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.contains("\"" + std::string(row.key) + "\" holds ")) << testing::PrintToString(log.lines());
        // Emptied so that the next key's count starts from zero.
        log.clear();
    }
    for (const PrefEntry& e : prefs.all()) {
        // Null for a plain int or string, which then has to match a row with no odd value.
        const auto* odd = std::get_if<OddPrefValue>(&e.value);
        for (const Row& row : rows)
            if (e.key == row.key) {
                EXPECT_EQ(odd ? std::optional(*odd) : std::nullopt, row.odd) << e.key;
            }
    }

    prefs.set_int("text", 3);  // a new value of the right type reads normally
    EXPECT_EQ(prefs.get_int("text", 7), 3);
    // The roles have swapped: the string getter is now the one that mismatches.
    EXPECT_EQ(prefs.get_string("text", "d"), "d");
    EXPECT_EQ(errors().size(), 1u);  // reported again: it holds something new
}

TEST_F(PreferencesTypes, BoolReadIsTheDefaultWhenAbsentAndTrueOnlyForOne) {
    struct Row {
        std::optional<std::variant<int, std::string>> stored;
        bool def;
        bool expected;
    };
    // A stored integer overrides the default: 0, 2 and -1 read as false even where the default is
    // true.
    const Row rows[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false},
        {0, true, false},           {0, false, false},
        {1, true, true},            {1, false, true},
        {2, true, false},           {-1, true, false},
        {std::string("1"), false, false},  // text is not the integer 1
    };
    Preferences prefs(dir, log);
    for (const Row& row : rows) {
        // The rows share one key in one store, so a row without a value has to remove whatever an
        // earlier row wrote.
        if (!row.stored)
            prefs.delete_key("isShowRateUs");
        else if (const int* v = std::get_if<int>(&*row.stored))
            prefs.set_int("isShowRateUs", *v);
        else
            prefs.set_string("isShowRateUs", std::get<std::string>(*row.stored));
        EXPECT_EQ(prefs.get_bool("isShowRateUs", row.def), row.expected)
            << testing::PrintToString(row.stored) << " default " << row.def;
    }
}

}  // namespace
