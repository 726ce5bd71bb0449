#pragma once
// The analytics service: events with one named string parameter, and its start-up dependency
// check. The check runs on a worker thread and finds out whether the analytics data folder can be
// written (creating it if it is missing); its result waits for pump() on the game thread, so the
// completion callback never runs beside game code. Obtaining the default application instance
// initialises the service. Events are recorded whether or not it is initialised.
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics_recorder.h"

namespace platform {

class AnalyticsService {
  public:
    // "available", or another status such as "unavailable: <reason>".
    using CheckCallback = std::function<void(const std::string& status)>;
    static constexpr std::string_view kAvailable = "available";

    explicit AnalyticsService(AnalyticsRecorder& recorder);
    ~AnalyticsService();  // waits for running checks; their callbacks are dropped
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void log_event(std::string_view name, std::string_view parameter_name,
                   std::string_view parameter_value);

    void check_and_fix_dependencies_async(CheckCallback on_done);
    // Delivers the results of finished checks. The engine calls it once per frame.
    void pump();
    // Blocks until every running check has finished; their callbacks still wait for pump().
    void wait_for_checks();
    bool checks_running() const { return !checks_.empty(); }

    // The default application instance; obtaining it initialises the service.
    AnalyticsService& default_instance();
    bool is_initialised() const { return initialised_; }

  private:
    struct Check {
        std::future<std::string> status;
        CheckCallback on_done;
    };

    AnalyticsRecorder& recorder_;
    std::vector<Check> checks_;
    bool initialised_ = false;
};

}  // namespace platform
