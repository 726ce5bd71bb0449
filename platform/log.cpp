/*
 * Keeps a bounded history of log lines in memory behind one mutex. Both levels pass through write,
 * which appends at the back of the deque and drops from the front once it is full. The queries
 * copy lines out under the same lock, so their results stay valid whatever is logged or cleared
 * afterwards.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (lines_.size() == kKeep) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        // A string_view need not end in a null, so the precision bounds the read.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::recent(std::size_t count) const {
    std::lock_guard lock(mutex_);
    // Asking for 50 lines when 3 are held returns those 3.
    const std::size_t n = std::min(count, lines_.size());
    return {lines_.end() - static_cast<std::ptrdiff_t>(n), lines_.end()};
}

std::vector<std::string> Log::lines(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
