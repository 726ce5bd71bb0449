#pragma once
// The engine's debug and error log. Game code writes plain lines ("currentLevel: 3"); engine
// modules write one line in the shape `module: [subject] what happened`.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void debug(std::string_view text);
    void error(std::string_view text);
    void write(LogLevel level, std::string_view text);

    // Mirror every line to stderr (the runner's --log flag).
    void set_echo(bool on) { echo_ = on; }

    // The most recent lines, oldest first; at most kKeep are kept.
    std::vector<LogLine> recent(std::size_t count = kKeep) const;
    // Every line's text of the given level written since the last clear(), for tests.
    std::vector<std::string> lines(LogLevel level) const;
    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    void clear();

    static constexpr std::size_t kKeep = 10000;

private:
    mutable std::mutex mutex_;  // services may log from their worker threads
    std::deque<LogLine> lines_;
    bool echo_ = false;
};

}  // namespace platform
