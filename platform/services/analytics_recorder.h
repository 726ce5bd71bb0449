#pragma once
// Where both analytics sinks of the game end up: one JSON line per event, appended to
// analytics.jsonl in the data folder and flushed at once, plus the recent events in memory for
// tests, the runner's report and the overlay. The two sinks share it, so the order in which the
// game sent its events survives across sinks. An unwritable file is reported once; the events are
// still kept in memory and the game goes on.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/services/real_clock.h"

namespace platform {

enum class AnalyticsSink { Analytics, Engine };

struct AnalyticsEvent {
    double time = 0;  // real seconds
    AnalyticsSink sink = AnalyticsSink::Analytics;
    std::string name;
    std::string parameter;  // analytics sink only
    std::string value;      // analytics sink only
    bool no_data = false;   // engine sink: sent through the variant with event data, given none

    // Analytics sink:
    // {"time":1.5,"sink":"analytics","name":"LevelProgression","parameter":"Started","value":"Level3"}
    // Engine sink: {"time":1.5,"sink":"engine","name":"Mainmenu Started"}, with "data":null added
    // for the no-data variant.
    nlohmann::ordered_json to_json() const;
};

class AnalyticsRecorder {
  public:
    AnalyticsRecorder(std::filesystem::path data_dir, Log& log, RealClock clock);
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Stamps the event with the clock, writes its line and keeps it. The file and the memory are
    // guarded, so any thread that may read the clock may record.
    void record(AnalyticsEvent event);

    // The most recent events, oldest first; at most kKeep are kept.
    std::vector<AnalyticsEvent> recent() const;
    nlohmann::ordered_json to_json() const;
    void clear_recent();

    const std::filesystem::path& data_dir() const { return data_dir_; }
    std::filesystem::path file_path() const { return data_dir_ / kFileName; }

    static constexpr std::size_t kKeep = 1000;
    static constexpr std::string_view kFileName = "analytics.jsonl";

  private:
    void write_line(const std::string& line);  // with mutex_ held
    void fail(std::string_view reason);        // with mutex_ held

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    const std::filesystem::path data_dir_;
    Log& log_;
    RealClock clock_;
    mutable std::mutex mutex_;
    std::deque<AnalyticsEvent> recent_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool failed_ = false;
};

}  // namespace platform
