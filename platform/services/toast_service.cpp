/*
 * Keeps a queue of toasts in which only the front one counts down, and a separate list of all
 * requests, refused ones included. Time passes only in pump(), measured from last_pump_; show()
 * resets that mark when the queue is empty, so idle time is not charged to a new toast.
 */
#include "platform/services/toast_service.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace platform {

ToastService::ToastService(Log& log, RealClock clock)
    : log_(log), clock_(std::move(clock)), last_pump_(clock_()) {}

void ToastService::show(std::string_view text, double seconds) {
    requests_.push_back({clock_(), std::string(text), seconds});
    // An infinite duration would never run out and would block the toasts behind it.
    if (text.empty() || !std::isfinite(seconds) || seconds <= 0) {
        log_.error(fmt::format("toast: [{}] refused: needs text and a positive duration, got {} s",
                               text, seconds));
        return;
    }
    // A toast queued behind others starts its countdown when it reaches the front.
    if (queue_.empty()) last_pump_ = clock_();
    queue_.push_back({std::string(text), seconds});
}

void ToastService::pump() {
    const double now = clock_();
    double elapsed = now - last_pump_;
    last_pump_ = now;
    // Time left over passes to the next toast: with 2 s and 3 s queued and 2.5 s elapsed, the
    // first goes and the second keeps 2.5 s. A toast with exactly the elapsed time left is
    // removed.
    while (!queue_.empty() && elapsed > 0) {
        Toast& front = queue_.front();
        if (front.seconds_left > elapsed) {
            front.seconds_left -= elapsed;
            break;
        }
        elapsed -= front.seconds_left;
        queue_.pop_front();
    }
}

nlohmann::ordered_json ToastService::to_json() const {
    auto out = nlohmann::ordered_json::array();
    for (const auto& r : requests_)
        out.push_back({{"time", r.time}, {"text", r.text}, {"seconds", r.seconds}});
    return out;
}

}  // namespace platform
