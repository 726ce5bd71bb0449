#pragma once
// Reading what a headless run of the game reports: the report file itself, the watched objects,
// the analytics events and the log.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using nlohmann::json;

// Runs the binary with `args` and "--report `file`", expects a clean exit and returns the report
// (an empty object, and a test failure, when the run wrote none).
json run_for_report(std::vector<std::string> args, const std::filesystem::path& file);

// The entry of a watched object; an empty object, and a test failure, when the run did not watch
// it.
json watched(const json& report, std::string_view path);
bool watched_active(const json& report, std::string_view path);

// The failed panel's line that says why the level was lost; the run must watch kFailReason.
inline constexpr const char* kFailReason = "Canvas/LevelFailed/Reason";
std::string failed_because(const json& report);

// Whether the run sent an event: from the "engine" sink by name, from the "analytics" sink by
// name, parameter and value.
bool has_event(const json& report, std::string_view sink, std::string_view name, std::string_view parameter = {},
               std::string_view value = {});

// How many log lines read exactly `text`.
int logged(const json& report, std::string_view text);

// Expects the run to have won `level` on a fresh save: its complete panel up and the failed one
// down (the run watches both), `coins` in the purse, the level marked completed, the next one
// unlocked, and the win sent to the engine and analytics sinks.
void expect_level_won(const json& report, int level, int coins = 1000);

// Expects the run to have lost `level` on a fresh save: its failed panel up and the complete one
// down (the run watches both), nothing paid, marked or unlocked, and the loss sent to both sinks.
void expect_level_failed(const json& report, int level);

// Expects no error line in the run's log and every script step carried out.
void expect_clean_log(const json& report);
void expect_script_done(const json& report);

}  // namespace e2e
