/*
 * Stamps events, appends them to a file as JSON lines and keeps the latest in a bounded deque. One
 * mutex covers the file, the failure flag and the deque, so both receive events in the same order.
 */
#include "platform/services/analytics_recorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

nlohmann::ordered_json AnalyticsEvent::to_json() const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["sink"] = sink == AnalyticsSink::Analytics ? "analytics" : "engine";
    j["name"] = name;
    if (sink == AnalyticsSink::Analytics) {
        j["parameter"] = parameter;
        j["value"] = value;
    } else if (no_data) {
        // Writes an explicit null, which tells this variant apart from a plain engine event, where
        // the key is absent.
        j["data"] = nullptr;
    }
    return j;
}

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path data_dir, Log& log, RealClock clock)
    : data_dir_(std::move(data_dir)), log_(log), clock_(std::move(clock)) {}

void AnalyticsRecorder::record(AnalyticsEvent event) {
    event.time = clock_();
    // Names may hold any bytes; a line that is not UTF-8 is still written, with replacements.
    const std::string line =
        event.to_json().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    write_line(line);
    // With 1000 events held, the oldest goes before the new one is added.
    if (recent_.size() == kKeep) recent_.pop_front();
    recent_.push_back(std::move(event));
}

void AnalyticsRecorder::write_line(const std::string& line) {
    // One failure ends file output for this recorder's lifetime; record() still fills the deque.
    if (failed_) return;
    // The folder and file are created on the first event, not at construction. Append mode keeps
    // lines already there.
    if (!file_) {
        std::error_code ec;
        std::filesystem::create_directories(data_dir_, ec);
        if (ec) return fail(ec.message());
        errno = 0;
        // "e": close-on-exec, so a spawned URL opener does not inherit the file.
        file_.reset(std::fopen(file_path().c_str(), "ae"));
        if (!file_) return fail(errno ? std::strerror(errno) : "cannot open");
    }
    // Cleared so that a leftover code from an earlier call is not reported as the cause. The chain
    // stops at the first failing step.
    errno = 0;
    if (std::fputs(line.c_str(), file_.get()) < 0 || std::fputc('\n', file_.get()) == EOF ||
        std::fflush(file_.get()) != 0) {
        fail(errno ? std::strerror(errno) : "write failed");
    }
}

void AnalyticsRecorder::fail(std::string_view reason) {
    failed_ = true;
    file_.reset();
    log_.error(
        fmt::format("analytics: [{}] cannot write events: {}", file_path().string(), reason));
}

std::vector<AnalyticsEvent> AnalyticsRecorder::recent() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

nlohmann::ordered_json AnalyticsRecorder::to_json() const {
    std::lock_guard lock(mutex_);
    auto out = nlohmann::ordered_json::array();
    for (const auto& event : recent_) out.push_back(event.to_json());
    return out;
}

void AnalyticsRecorder::clear_recent() {
    // Empties only the memory; lines already written stay in the file.
    std::lock_guard lock(mutex_);
    recent_.clear();
}

}  // namespace platform
