/*
 * Checks the date and time functions: reading and writing the fixed-width round-trip text,
 * building from fields, adding, taking differences, and the replaceable local clock. A value holds
 * wall-clock ticks of 100 nanoseconds since 0001-01-01, an offset in minutes and a kind. Adding
 * works on the wall clock and keeps the offset, while differences take the offset into account
 * when both sides have a known zone. The clock override is shared state outside any value, so
 * tests that set it must also clear it.
 */
#include "platform/util/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

namespace platform {
namespace {

constexpr int64_t kSecond = LocalDateTime::kTicksPerSecond;
constexpr int64_t kHour = LocalDateTime::kTicksPerHour;

// ASSERT_TRUE cannot be used in a function that returns a value, so a bad text is reported here
// and a default value lets the test carry on instead of throwing.
LocalDateTime at(const char* text) {
    const auto parsed = parse_o(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(LocalDateTime{});
}

// The suffix alone decides the kind: a numeric offset gives Local, even +00:00, Z gives Utc and no
// suffix gives Unspecified. The fraction counts ticks, so .0000001 is 1 and .5000000 is 5000000;
// the offset counts signed minutes, so -05:30 is -330.
TEST(DateTime, ParsesEveryFormTheRoundTripPatternWrites) {
    const struct {
        const char* text;
        DateFields fields;
        int offset;
        DateTimeKind kind;
    } cases[] = {
        {"2026-12-23T15:04:05.1234567+01:00",
         {2026, 12, 23, 15, 4, 5, 1234567},
         60,
         DateTimeKind::Local},
        {"2026-06-01T08:30:00.0000000-05:30", {2026, 6, 1, 8, 30, 0, 0}, -330, DateTimeKind::Local},
        {"2024-02-29T23:59:59.9999999+00:00",
         {2024, 2, 29, 23, 59, 59, 9999999},
         0,
         DateTimeKind::Local},
        {"2000-02-29T12:00:00.0000001+14:00", {2000, 2, 29, 12, 0, 0, 1}, 840, DateTimeKind::Local},
        {"1999-12-31T00:00:00.5000000-14:00",
         {1999, 12, 31, 0, 0, 0, 5000000},
         -840,
         DateTimeKind::Local},
        {"2026-12-23T15:04:05.1234567Z", {2026, 12, 23, 15, 4, 5, 1234567}, 0, DateTimeKind::Utc},
        {"2026-12-23T15:04:05.1234567",
         {2026, 12, 23, 15, 4, 5, 1234567},
         0,
         DateTimeKind::Unspecified},
        {"0001-01-01T00:00:00.0000000Z", {1, 1, 1, 0, 0, 0, 0}, 0, DateTimeKind::Utc},
        {"9999-12-31T23:59:59.9999999+01:00",
         {9999, 12, 31, 23, 59, 59, 9999999},
         60,
         DateTimeKind::Local},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_o(c.text);
        ASSERT_TRUE(parsed) << c.text;
        const DateFields f = date_fields(*parsed);
        EXPECT_EQ(f.year, c.fields.year) << c.text;
        EXPECT_EQ(f.month, c.fields.month) << c.text;
        EXPECT_EQ(f.day, c.fields.day) << c.text;
        EXPECT_EQ(f.hour, c.fields.hour) << c.text;
        EXPECT_EQ(f.minute, c.fields.minute) << c.text;
        EXPECT_EQ(f.second, c.fields.second) << c.text;
        EXPECT_EQ(f.fraction, c.fields.fraction) << c.text;
        EXPECT_EQ(parsed->offset_minutes, c.offset) << c.text;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        // Writing the parsed value must give back the same text, so each row tests both
        // directions.
        EXPECT_EQ(format_o(*parsed), c.text);
    }
    // Ticks run from 0 to kMaxTicks inclusive, and these two texts are the ends of that range.
    EXPECT_EQ(at("0001-01-01T00:00:00.0000000Z").ticks, 0);
    EXPECT_EQ(at("9999-12-31T23:59:59.9999999Z").ticks, LocalDateTime::kMaxTicks);
    // The calendar's anchor: 1970-01-01 lies 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(at("1970-01-01T00:00:00.0000000Z").ticks, 621'355'968'000'000'000);
}

// This text is accepted but does not come back unchanged: zero has one written form, with a plus
// sign.
TEST(DateTime, ANegativeZeroOffsetReadsAsZero) {
    const LocalDateTime value = at("2026-12-23T15:04:05.0000000-00:00");
    EXPECT_EQ(value.offset_minutes, 0);
    EXPECT_EQ(value.kind, DateTimeKind::Local);
    EXPECT_EQ(format_o(value), "2026-12-23T15:04:05.0000000+00:00");
}

// Parsing is strict, with no trimming, no optional digits and no lower-case z. In the last row the
// two-byte digit and the six fraction digits add up to the 33 bytes of a valid text, so its length
// alone cannot give it away.
TEST(DateTime, RejectsEverythingElse) {
    const char* const cases[] = {
        "",
        "garbage",
        "2026-12-23",
        "2026-12-23T15:04:05",
        "2026-12-23T15:04:05.123456+01:00",    // six fraction digits
        "2026-12-23T15:04:05.12345678+01:00",  // eight
        "2026-12-23 15:04:05.1234567+01:00",
        "2026/12/23T15:04:05.1234567+01:00",
        "2026-12-23T15-04-05.1234567+01:00",
        "2026-12-23T15:04:05,1234567+01:00",
        "26-12-23T15:04:05.1234567+01:00",
        "+2026-12-23T15:04:05.1234567+01:00",
        "0000-12-23T15:04:05.1234567+01:00",
        "2026-00-23T15:04:05.1234567+01:00",
        "2026-13-23T15:04:05.1234567+01:00",
        "2026-12-00T15:04:05.1234567+01:00",
        "2026-12-32T15:04:05.1234567+01:00",
        "2026-04-31T15:04:05.1234567+01:00",
        "2026-02-29T15:04:05.1234567+01:00",  // not a leap year
        "1900-02-29T15:04:05.1234567+01:00",  // nor a century not divisible by 400
        "2026-12-23T24:00:00.0000000+01:00",
        "2026-12-23T15:60:05.1234567+01:00",
        "2026-12-23T15:04:60.1234567+01:00",
        "2026-12-23T15:04:05.1234567+1:00",
        "2026-12-23T15:04:05.1234567+0100",
        "2026-12-23T15:04:05.1234567+01-00",
        "2026-12-23T15:04:05.1234567*01:00",
        "2026-12-23T15:04:05.1234567+01:60",
        "2026-12-23T15:04:05.1234567+14:01",
        "2026-12-23T15:04:05.1234567-15:00",
        "2026-12-23T15:04:05.1234567+01:00Z",
        "2026-12-23T15:04:05.1234567z",
        "2026-12-23T15:04:05.1234567ZZ",
        "2026-12-23T15:04:05.1234567 ",
        " 2026-12-23T15:04:05.1234567+01:00",
        "2026-12-23T15:04:05.1234567+01:00\n",
        "2026-12-23T15:04:05.-234567+01:00",
        "2026-12-23T15:04:05.1234567+0a:00",
        "2026-1\xd9\xa3-23T15:04:05.123456+01:00",  // a non-ASCII digit
    };
    for (const char* text : cases) EXPECT_FALSE(parse_o(text)) << "\"" << text << "\"";
    // The explicit length of 28 keeps the trailing NUL in the view; built from the pointer alone,
    // the view would end before it and be the valid 27-character form.
    EXPECT_FALSE(parse_o(std::string_view("2026-12-23T15:04:05.1234567\0", 28)));
}

// Every cut and every damaged character of a valid text is refused, and never read past its end
// (the sanitizer build watches the reads).
TEST(DateTime, RejectsTruncatedAndDamagedTexts) {
    const std::string valid = "2026-12-23T15:04:05.1234567+01:00";
    for (std::size_t length = 0; length < valid.size(); ++length) {
        const std::string cut = valid.substr(0, length);
        // The stem alone is the form without an offset.
        EXPECT_EQ(parse_o(cut).has_value(), length == 27) << cut;
    }
    // An x is wrong at every position, whether a digit, a separator or the sign belongs there.
    for (std::size_t i = 0; i < valid.size(); ++i) {
        std::string damaged = valid;
        damaged[i] = 'x';
        EXPECT_FALSE(parse_o(damaged)) << damaged;
    }
}

TEST(DateTime, WriteThenParseIsExact) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 draw(5);
    const auto ticks = [&] {
        // The + 1 lets kMaxTicks itself be drawn, so the last tick of the calendar is within
        // reach.
        return static_cast<int64_t>(draw() % (LocalDateTime::kMaxTicks + 1));
    };
    const auto offset = [&] {
        // The remainder lies in 0..1680 and is cast to int before the subtraction, so that the
        // negative half of -840..840 is formed in signed arithmetic.
        return static_cast<int>(draw() % (2 * LocalDateTime::kMaxOffsetMinutes + 1)) -
               LocalDateTime::kMaxOffsetMinutes;
    };
    for (int i = 0; i < 5000; ++i) {
        // Only Local carries an offset; the other two forms have no place for one in their text.
        // Braced initialisers are evaluated left to right, so the draws also come in a fixed
        // order.
        const LocalDateTime values[] = {{ticks(), offset(), DateTimeKind::Local},
                                        {ticks(), 0, DateTimeKind::Utc},
                                        {ticks(), 0, DateTimeKind::Unspecified}};
        for (const LocalDateTime& value : values) {
            const std::string text = format_o(value);
            ASSERT_EQ(parse_o(text), value) << text;
        }
    }
}

TEST(DateTime, MakeDateTimeChecksFieldsAndOffset) {
    EXPECT_EQ(make_date_time({2026, 12, 23, 15, 4, 5, 1234567}, 60),
              at("2026-12-23T15:04:05.1234567+01:00"));
    // Ten million ticks are a whole second, one more than the fraction can hold.
    EXPECT_FALSE(make_date_time({2026, 12, 23, 15, 4, 5, 10'000'000}));
    EXPECT_FALSE(make_date_time({2026, 12, 23, 15, 4, -1, 0}));
    // 256 + 12 would turn into a valid 12 if the month were narrowed to eight bits before the
    // check.
    EXPECT_FALSE(make_date_time({2026, 256 + 12, 23, 0, 0, 0, 0}));
    EXPECT_FALSE(make_date_time({10000, 1, 1, 0, 0, 0, 0}));
    // 841 minutes is one past the limit of 14 hours.
    EXPECT_FALSE(make_date_time({2026, 12, 23, 0, 0, 0, 0}, 841));
    // A Utc value must have offset 0, so even an offset that Local would accept is refused.
    EXPECT_FALSE(make_date_time({2026, 12, 23, 0, 0, 0, 0}, 60, DateTimeKind::Utc));
}

// The wall clock moves and the offset stays as it was. A quarter of a second, 0.25 / 3600 hours,
// is 2500000 ticks and turns .1234567 into .3734567; 366 days from 23 December 2026 end on 24
// December, as 2027 has only 365.
TEST(DateTime, AddingCrossesDaysMonthsAndYearsAndKeepsTheOffset) {
    const struct {
        const char* from;
        double hours;
        const char* to;
    } cases[] = {
        {"2026-12-31T23:30:00.0000000+01:00", 1, "2027-01-01T00:30:00.0000000+01:00"},
        {"2026-01-31T12:00:00.0000000-03:00", 24, "2026-02-01T12:00:00.0000000-03:00"},
        {"2024-02-28T12:00:00.0000000+05:45", 24, "2024-02-29T12:00:00.0000000+05:45"},
        {"2026-02-28T12:00:00.0000000+05:45", 24, "2026-03-01T12:00:00.0000000+05:45"},
        {"2026-03-01T00:00:00.0000000Z", -0.5, "2026-02-28T23:30:00.0000000Z"},
        {"2026-12-23T15:04:05.1234567", 48, "2026-12-25T15:04:05.1234567"},
        {"2026-12-23T15:04:05.1234567+01:00", 0.25 / 3600, "2026-12-23T15:04:05.3734567+01:00"},
        {"2026-12-23T15:04:05.1234567+01:00", 24 * 366, "2027-12-24T15:04:05.1234567+01:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_o(add_hours(at(c.from), c.hours)), c.to) << c.from << " + " << c.hours;
        // The same amount in seconds must land on the same tick as in hours.
        EXPECT_EQ(format_o(add_seconds(at(c.from), c.hours * 3600)), c.to) << c.from;
    }
    // The smallest step is one tick, 1e-7 seconds, and must not be rounded away.
    EXPECT_EQ(format_o(add_seconds(at("2026-01-01T00:00:00.0000000+01:00"), 1e-7)),
              "2026-01-01T00:00:00.0000001+01:00");
    EXPECT_EQ(format_o(add_ticks(at("2026-01-01T00:00:00.0000000+01:00"), -1)),
              "2025-12-31T23:59:59.9999999+01:00");
}

// Results are held at the first or last tick of the wall clock, offset unchanged. A plain sum with
// INT64_MAX would overflow, and 1e300 or an infinity does not fit an int64_t at all, so the limits
// have to apply before any such conversion.
TEST(DateTime, AddingStopsAtTheEndsOfTheCalendar) {
    const LocalDateTime last = at("9999-12-31T23:59:59.9999999+01:00");
    const LocalDateTime first = at("0001-01-01T00:00:00.0000000+01:00");
    EXPECT_EQ(add_hours(last, 1), last);
    EXPECT_EQ(add_ticks(last, INT64_MAX), last);
    EXPECT_EQ(add_seconds(first, -1), first);
    EXPECT_EQ(add_ticks(first, INT64_MIN), first);
    EXPECT_EQ(add_hours(first, 1e300), last);
    EXPECT_EQ(add_hours(last, -INFINITY), first);
    EXPECT_EQ(add_seconds(first, NAN), first);
}

// Between values with known zones the offsets are taken off first: 20:00 at +01:00 is 19:00 UTC
// and 02:00 at +02:00 is 00:00 UTC, which gives the 29 hours. If either side is Unspecified, both
// offsets are ignored.
TEST(DateTime, DifferencesCompareInstantsAcrossOffsets) {
    const struct {
        const char* from;
        const char* to;
        double hours;
    } cases[] = {
        {"2026-12-23T12:00:00.0000000+01:00", "2026-12-23T11:00:00.0000000Z", 0},
        {"2026-12-23T12:00:00.0000000+01:00", "2026-12-24T18:00:00.0000000+01:00", 30},
        {"2026-12-24T18:00:00.0000000+01:00", "2026-12-23T12:00:00.0000000+01:00", -30},
        // A claim before the clocks went forward, checked after: 29 real hours, not 30.
        {"2026-03-28T20:00:00.0000000+01:00", "2026-03-30T02:00:00.0000000+02:00", 29},
        {"2026-12-31T23:00:00.0000000-10:00", "2027-01-02T00:00:00.0000000+14:00", 1},
        // Without an offset the wall clocks are compared.
        {"2026-12-23T12:00:00.0000000", "2026-12-23T14:00:00.0000000+05:00", 2},
        {"2026-12-23T12:00:00.0000000Z", "2026-12-23T14:00:00.0000000", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hours_between(at(c.from), at(c.to)), c.hours) << c.from << " -> " << c.to;
        EXPECT_EQ(seconds_between(at(c.from), at(c.to)), c.hours * 3600) << c.from;
        EXPECT_EQ(days_between(at(c.from), at(c.to)), c.hours / 24) << c.from;
        // The cast loses nothing, since the hours in the table are whole numbers.
        EXPECT_EQ(ticks_between(at(c.from), at(c.to)), static_cast<int64_t>(c.hours) * kHour);
    }
    EXPECT_EQ(ticks_between(at("2026-12-23T12:00:00.0000000Z"), at("2026-12-23T12:00:00.0000001Z")),
              1);
    // The widest possible span: +14:00 puts the first instant 14 hours earlier in UTC and -14:00
    // puts the last one 14 hours later, 28 hours more than the calendar itself.
    EXPECT_EQ(seconds_between(at("0001-01-01T00:00:00.0000000+14:00"),
                              at("9999-12-31T23:59:59.9999999-14:00")),
              static_cast<double>(LocalDateTime::kMaxTicks + 28 * kHour) / kSecond);
}

class LocalClock : public ::testing::Test {
  protected:
    // Runs after a failed assertion too. An override left in place would reach into later tests,
    // and it may refer to a local of a test that has ended.
    void TearDown() override { set_local_clock(nullptr); }
};

TEST_F(LocalClock, AnOverrideClockReplacesTheDevice) {
    LocalDateTime current = at("2026-12-23T15:04:05.0000000+01:00");
    // The lambda captures by reference and is called for each reading, so changing current moves
    // the clock without setting it again.
    set_local_clock([&] { return current; });
    EXPECT_EQ(now_local(), current);
    current = add_hours(current, 30);
    EXPECT_EQ(format_o(now_local()), "2026-12-24T21:04:05.0000000+01:00");
}

TEST_F(LocalClock, TheDeviceClockReadsTheSystemTimeInTheLocalZone) {
    // An override goes in first so that the nullptr after it has something to undo.
    set_local_clock([] { return LocalDateTime{}; });
    set_local_clock(nullptr);  // back to the device

    // A fixed zone of +03:30 (POSIX counts west as positive), restored afterwards.
    const char* saved = std::getenv("TZ");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable. The optional keeps an unset variable apart from an empty one.
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "XYZ-03:30", 1);
    // Makes the C library take over the changed variable; the same call is needed again after the
    // old value is restored.
    tzset();
    // Only this reading happens in the fixed zone. The checks come after the restore, so a failure
    // cannot leave the process in the wrong zone.
    const LocalDateTime now = now_local();
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    EXPECT_EQ(now.kind, DateTimeKind::Local);
    // 3 * 60 + 30 minutes.
    EXPECT_EQ(now.offset_minutes, 210);
    // The same instant as the system clock, allowing for a slow machine.
    const double system_seconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The difference takes the offset into account. Ticks and offset that disagreed by the zone's
    // 12600 seconds would fall far outside the 60 allowed.
    const double seconds = seconds_between(at("1970-01-01T00:00:00.0000000Z"), now);
    EXPECT_NEAR(seconds, system_seconds, 60);
}

}  // namespace
}  // namespace platform
