/*
 * Passes named events straight to the recorder and probes the data folder on worker threads. A
 * check is stored in checks_ as a future beside its callback; pump() takes out those whose future
 * is ready and runs their callbacks on the thread that called it. The worker gets its own copy of
 * the folder path and returns a string, so it shares no state with the service. checks_ has no
 * lock, so the methods that use it belong on one thread.
 */
#include "platform/services/analytics_service.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Runs on the worker thread and touches nothing but the file system.
std::string check_data_folder(const std::filesystem::path& dir) {
    const auto unavailable = [&](std::string_view reason) {
        return fmt::format("unavailable: analytics data folder {} is not writable: {}",
                           dir.string(), reason);
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return unavailable(ec.message());
    // Each check runs on its own thread, so the thread id keeps concurrent probes apart.
    const auto probe = dir / fmt::format(".analytics-check-{}",
                                         std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Cleared first so that a failure that sets no errno falls back to the fixed text instead of
    // reporting an older error.
    errno = 0;
    // The "e" mode letter, a C library extension, keeps the descriptor from passing to a program
    // started meanwhile.
    std::FILE* f = std::fopen(probe.c_str(), "we");
    if (!f) return unavailable(errno ? std::strerror(errno) : "cannot create a file");
    const bool written = std::fputs("ok\n", f) >= 0;
    const bool closed = std::fclose(f) == 0;
    // The probe goes away even after a failed write, and an error in removing it does not change
    // the result.
    std::filesystem::remove(probe, ec);
    // Output is buffered, so a full disk may show only when fclose flushes; both results have to
    // count.
    if (!written || !closed) return unavailable("cannot write a file");
    return std::string(AnalyticsService::kAvailable);
}

}  // namespace

AnalyticsService::AnalyticsService(AnalyticsRecorder& recorder) : recorder_(recorder) {}

AnalyticsService::~AnalyticsService() { wait_for_checks(); }

void AnalyticsService::log_event(std::string_view name, std::string_view parameter_name,
                                 std::string_view parameter_value) {
    AnalyticsEvent event;
    event.sink = AnalyticsSink::Analytics;
    event.name = name;
    event.parameter = parameter_name;
    event.value = parameter_value;
    recorder_.record(std::move(event));
}

void AnalyticsService::check_and_fix_dependencies_async(CheckCallback on_done) {
    checks_.push_back({std::async(std::launch::async, check_data_folder, recorder_.data_dir()),
                       std::move(on_done)});
}

void AnalyticsService::pump() {
    if (checks_.empty()) return;
    std::vector<Check> finished;
    // Finished checks leave checks_ before a callback runs, because a callback may start another
    // check and that push_back would invalidate a walk over checks_. The zero wait only polls, so
    // a slow check never holds up the frame.
    std::erase_if(checks_, [&](Check& c) {
        if (c.status.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        finished.push_back(std::move(c));
        return true;
    });
    for (auto& check : finished) {
        const std::string status = check.status.get();
        if (check.on_done) check.on_done(status);
    }
}

void AnalyticsService::wait_for_checks() {
    for (auto& check : checks_) check.status.wait();
}

AnalyticsService& AnalyticsService::default_instance() {
    initialised_ = true;
    return *this;
}

}  // namespace platform
