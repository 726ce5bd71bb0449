#pragma once
// The engine's own custom-event analytics: an event is a name only. The variant that takes event
// data is called with none by the game, and the record keeps which variant was used.
#include <string_view>

#include "platform/services/analytics_recorder.h"

namespace platform {

// Stands for "no event data" in the data-taking variant.
struct NoEventData {};
inline constexpr NoEventData kNoEventData{};

class EngineAnalytics {
  public:
    explicit EngineAnalytics(AnalyticsRecorder& recorder) : recorder_(recorder) {}

    void custom_event(std::string_view name);
    void custom_event(std::string_view name, NoEventData);

  private:
    AnalyticsRecorder& recorder_;
};

}  // namespace platform
