// now_local(): the device clock in the device's time zone, unless a test has set its own clock.
#include <chrono>
#include <ctime>
#include <utility>

#include "platform/util/date_time.h"

namespace platform {
namespace {

// 1970-01-01, where the system clock counts from, in ticks since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::function<LocalDateTime()>& override_clock() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

LocalDateTime device_now() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, LocalDateTime::kTicksPerSecond>>;
    const auto now = std::chrono::system_clock::now();
    const int64_t utc = std::chrono::floor<Ticks>(now.time_since_epoch()).count() + kUnixEpochTicks;
    // The zone's offset at this instant, daylight saving included.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    const int offset = localtime_r(&seconds, &local) ? static_cast<int>(local.tm_gmtoff / 60) : 0;
    return LocalDateTime{utc + offset * LocalDateTime::kTicksPerMinute, offset,
                         DateTimeKind::Local};
}

}  // namespace

LocalDateTime now_local() {
    const auto& clock = override_clock();
    return clock ? clock() : device_now();
}

void set_local_clock(std::function<LocalDateTime()> clock) { override_clock() = std::move(clock); }

}  // namespace platform
