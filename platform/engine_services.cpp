/*
 * Builds a world's device-side services around one recorder and the world's real-time clock, and
 * pumps their queued events once a frame. The house-ad service is installed at construction, so
 * `ads()` has a target from the start.
 */
#include "platform/engine_services.h"

#include "platform/input/input_journal.h"

#include "platform/world.h"

namespace platform {

namespace {

// Holds the world by reference and reads the time at each call, so the clock must not outlive the
// world.
RealClock world_clock(World& world) {
    return [&world] { return world.time().realtime; };
}

}  // namespace

Services::Services(World& world)
    : world_(world),
      recorder_(world.config().data_dir, world.log(), world_clock(world)),
      analytics_(recorder_),
      engine_analytics_(recorder_),
      toasts_(world.log(), world_clock(world)),
      device_(DeviceConfig{world.config().data_dir, true}, world.log(), world_clock(world)) {
    use_local_ads(LocalAdConfig{});
}

// The body runs before the members are destroyed, so the recorder and analytics still exist during
// the wait.
Services::~Services() { analytics_.wait_for_checks(); }

void Services::use_local_ads(const LocalAdConfig& config) {
    auto local = std::make_unique<LocalAdService>(config, world_.log(), world_clock(world_));
    local_ads_ = local.get();
    ads_ = std::move(local);
}

void Services::use_ad_service(std::unique_ptr<AdService> service) {
    // The cast has to come before the move, which empties `service`; any other implementation
    // leaves `local_ads_` null.
    local_ads_ = dynamic_cast<LocalAdService*>(service.get());
    ads_ = std::move(service);
}

void Services::late_frame() {
    ads_->pump();
    analytics_.pump();
    toasts_.pump();
    if (device_.quit_requested()) world_.request_quit();
}

bool player_closes_interstitial(World& world) {
    LocalAdService* ads = world.system<Services>().local_ads();
    if (!ads || !ads->interstitial_showing()) return false;
    // Journalled before the close, so the entry precedes whatever closing sets off.
    if (InputJournal* j = world.input_journal()) j->interstitial_closed();
    ads->close_interstitial();
    return true;
}

}  // namespace platform
