/*
 * Both overloads build their event through one helper and hand it to the recorder; they differ
 * only in the no_data flag, which shows later which one was called.
 */
#include "platform/services/engine_analytics.h"

#include <utility>

namespace platform {

namespace {

AnalyticsEvent engine_event(std::string_view name, bool no_data) {
    AnalyticsEvent event;
    event.sink = AnalyticsSink::Engine;
    event.name = name;
    event.no_data = no_data;
    return event;
}

}  // namespace

void EngineAnalytics::custom_event(std::string_view name) {
    recorder_.record(engine_event(name, false));
}

void EngineAnalytics::custom_event(std::string_view name, NoEventData) {
    recorder_.record(engine_event(name, true));
}

}  // namespace platform
