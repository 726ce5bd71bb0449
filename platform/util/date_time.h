#pragma once
// The device's local date and time as the game sees it: a wall-clock reading in 100 ns ticks with
// the offset from UTC it was read in, written and read back exactly with the round-trip pattern
// "O" (2026-12-23T15:04:05.1234567+01:00), as the daily reward stores its claim time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a value relates to UTC. The "O" text ends in "+hh:mm" for Local, "Z" for Utc and nothing
// for Unspecified (a wall-clock reading of unknown zone).
enum class DateTimeKind { Local, Utc, Unspecified };

struct LocalDateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int kMaxOffsetMinutes = 14 * 60;                // the widest zones on Earth

    int64_t ticks = 0;       // wall clock, ticks since 0001-01-01T00:00:00, 0..kMaxTicks
    int offset_minutes = 0;  // wall clock minus UTC; always 0 unless kind is Local
    DateTimeKind kind = DateTimeKind::Local;

    // Same reading, offset and kind; one instant seen from two zones compares unequal.
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The calendar fields of a wall-clock reading.
struct DateFields {
    int year = 1;   // 1..9999
    int month = 1;  // 1..12
    int day = 1;    // 1..days of the month
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int fraction = 0;  // ticks within the second, 0..9999999
};

// Nothing when a field or the offset (at most ±14:00, 0 for Utc and Unspecified) is out of range.
std::optional<LocalDateTime> make_date_time(const DateFields& fields, int offset_minutes = 0,
                                            DateTimeKind kind = DateTimeKind::Local);
DateFields date_fields(const LocalDateTime& value);

// Move the wall clock; offset and kind stay, so a value keeps its zone's offset with no
// daylight-saving shift. Results beyond the years 1..9999 stop at the nearest end, and a
// non-number amount changes nothing. Fractions of a tick round to the nearest tick.
LocalDateTime add_ticks(const LocalDateTime& value, int64_t ticks);
LocalDateTime add_seconds(const LocalDateTime& value, double seconds);
LocalDateTime add_hours(const LocalDateTime& value, double hours);

// The time from `from` to `to` (positive when `to` is later), between the instants both stand
// for, so readings in different offsets compare correctly. An Unspecified value is taken to be in
// the other value's zone: their wall clocks are compared.
int64_t ticks_between(const LocalDateTime& from, const LocalDateTime& to);
double seconds_between(const LocalDateTime& from, const LocalDateTime& to);
double hours_between(const LocalDateTime& from, const LocalDateTime& to);
double days_between(const LocalDateTime& from, const LocalDateTime& to);

// "yyyy-MM-ddTHH:mm:ss.fffffff" and then "+hh:mm"/"-hh:mm", "Z" or nothing by kind.
std::string format_o(const LocalDateTime& value);
// Exactly the texts format_o writes (and "-00:00" for a zero offset); anything else, including
// out-of-range fields, other lengths and surrounding spaces, gives nothing.
std::optional<LocalDateTime> parse_o(std::string_view text);

// The device's local date and time, or the override clock's reading when one is set.
LocalDateTime now_local();
// Replaces the clock now_local() reads, so tests can move time; an empty function restores the
// device clock. Game logic runs on one thread, and so must the override.
void set_local_clock(std::function<LocalDateTime()> clock);

}  // namespace platform
