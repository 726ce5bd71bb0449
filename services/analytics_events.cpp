/*
 * Looks up the Services system of the passed world on each call and hands the event on unchanged.
 * Nothing is stored or queued here, so the functions share no state and can be called in any
 * order.
 */
#include "services/analytics_events.h"

#include "platform/engine_services.h"
#include "platform/world.h"

namespace game {

void send_analytics_event(platform::World& world, std::string_view name, std::string_view parameter,
                          std::string_view value) {
    world.system<platform::Services>().analytics().log_event(name, parameter, value);
}

void send_engine_event(platform::World& world, std::string_view name) {
    world.system<platform::Services>().engine_analytics().custom_event(name);
}

void send_engine_event_no_data(platform::World& world, std::string_view name) {
    world.system<platform::Services>().engine_analytics().custom_event(name, platform::kNoEventData);
}

}  // namespace game
