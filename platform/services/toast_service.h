#pragma once
// Short on-screen messages ("No Video is Availble, Please Try Later."). Toasts are shown one after
// another, as a phone shows them: the first in the queue counts down in real time and the next
// follows when it is gone. The frontend draws the front toast; every request is recorded.
#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/services/real_clock.h"

namespace platform {

struct Toast {
    std::string text;
    double seconds_left = 0;
};

struct ToastRequest {
    double time = 0;  // real seconds
    std::string text;
    double seconds = 0;
};

class ToastService {
  public:
    static constexpr double kShortSeconds = 2.0;

    ToastService(Log& log, RealClock clock);

    // A toast needs text and a positive, finite duration; anything else is refused with an error.
    void show(std::string_view text, double seconds = kShortSeconds);
    // Counts the front toasts down by the real time since the last pump.
    void pump();

    const std::deque<Toast>& queue() const { return queue_; }
    const Toast* showing() const { return queue_.empty() ? nullptr : &queue_.front(); }

    const std::vector<ToastRequest>& requests() const { return requests_; }
    nlohmann::ordered_json to_json() const;

  private:
    Log& log_;
    RealClock clock_;
    double last_pump_;
    std::deque<Toast> queue_;
    std::vector<ToastRequest> requests_;
};

}  // namespace platform
