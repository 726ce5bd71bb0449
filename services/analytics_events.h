#pragma once
// Sending the game's analytics: an event with one named string parameter to the analytics
// service, or an event by name to the engine's own custom-event analytics.
#include <string_view>

namespace platform {
class World;
}

namespace game {

void send_analytics_event(platform::World& world, std::string_view name, std::string_view parameter,
                          std::string_view value);
void send_engine_event(platform::World& world, std::string_view name);
// The variant that takes event data, called with none.
void send_engine_event_no_data(platform::World& world, std::string_view name);

}  // namespace game
