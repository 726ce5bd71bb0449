#include "platform/util/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {
namespace {

namespace chr = std::chrono;

// Days from 0001-01-01 to the civil calendar's 1970-01-01, where std::chrono counts from.
constexpr int64_t kDaysTo1970 = 719'162;

// The instant a value stands for, in ticks of UTC.
int64_t utc_ticks(const LocalDateTime& value) {
    return value.ticks - value.offset_minutes * LocalDateTime::kTicksPerMinute;
}

}  // namespace

std::optional<LocalDateTime> make_date_time(const DateFields& f, int offset_minutes,
                                            DateTimeKind kind) {
    // Month and day are checked before year_month_day stores them in an unsigned char.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31) {
        return std::nullopt;
    }
    const chr::year_month_day date{chr::year{f.year}, chr::month{static_cast<unsigned>(f.month)},
                                   chr::day{static_cast<unsigned>(f.day)}};
    if (!date.ok()) return std::nullopt;  // 31 April, 29 February of a common year
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 ||
        f.second > 59 || f.fraction < 0 || f.fraction >= LocalDateTime::kTicksPerSecond) {
        return std::nullopt;
    }
    if (kind == DateTimeKind::Local ? std::abs(offset_minutes) > LocalDateTime::kMaxOffsetMinutes
                                    : offset_minutes != 0) {
        return std::nullopt;
    }
    const int64_t days = chr::sys_days{date}.time_since_epoch().count() + kDaysTo1970;
    const int64_t seconds = (f.hour * 60 + f.minute) * 60 + f.second;
    return LocalDateTime{
        days * LocalDateTime::kTicksPerDay + seconds * LocalDateTime::kTicksPerSecond + f.fraction,
        offset_minutes, kind};
}

DateFields date_fields(const LocalDateTime& value) {
    const int64_t days = value.ticks / LocalDateTime::kTicksPerDay;
    const int64_t in_day = value.ticks % LocalDateTime::kTicksPerDay;
    const chr::year_month_day date{chr::sys_days{chr::days{days - kDaysTo1970}}};
    const int64_t seconds = in_day / LocalDateTime::kTicksPerSecond;
    return DateFields{static_cast<int>(date.year()),
                      static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())),
                      static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60),
                      static_cast<int>(in_day % LocalDateTime::kTicksPerSecond)};
}

LocalDateTime add_ticks(const LocalDateTime& value, int64_t ticks) {
    LocalDateTime moved = value;
    // Compared against the room left on each side, so the sum itself cannot overflow.
    if (ticks > LocalDateTime::kMaxTicks - value.ticks) {
        moved.ticks = LocalDateTime::kMaxTicks;
    } else if (ticks < -value.ticks) {
        moved.ticks = 0;
    } else {
        moved.ticks += ticks;
    }
    return moved;
}

LocalDateTime add_seconds(const LocalDateTime& value, double seconds) {
    if (std::isnan(seconds)) return value;
    // Only the amount goes through double: a date's ticks need more digits than a double holds.
    // Any amount beyond the whole calendar saturates in add_ticks the same way.
    const double limit = static_cast<double>(LocalDateTime::kMaxTicks);
    const double ticks = std::round(seconds * LocalDateTime::kTicksPerSecond);
    return add_ticks(value, static_cast<int64_t>(std::clamp(ticks, -limit, limit)));
}

LocalDateTime add_hours(const LocalDateTime& value, double hours) {
    return add_seconds(value, hours * 3600);
}

int64_t ticks_between(const LocalDateTime& from, const LocalDateTime& to) {
    if (from.kind == DateTimeKind::Unspecified || to.kind == DateTimeKind::Unspecified) {
        return to.ticks - from.ticks;
    }
    return utc_ticks(to) - utc_ticks(from);
}

double seconds_between(const LocalDateTime& from, const LocalDateTime& to) {
    return static_cast<double>(ticks_between(from, to)) / LocalDateTime::kTicksPerSecond;
}

double hours_between(const LocalDateTime& from, const LocalDateTime& to) {
    return static_cast<double>(ticks_between(from, to)) / LocalDateTime::kTicksPerHour;
}

double days_between(const LocalDateTime& from, const LocalDateTime& to) {
    return static_cast<double>(ticks_between(from, to)) / LocalDateTime::kTicksPerDay;
}

}  // namespace platform
