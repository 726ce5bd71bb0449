#pragma once
// The device-side services of one world: analytics (both sinks), the ad-mediation service, toasts
// and the device. Created on first use through world.system<Services>(); their queued events are
// delivered on the game thread after late_update, once per frame.
#include <memory>

#include "platform/services/ad_service.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/analytics_service.h"
#include "platform/services/device_service.h"
#include "platform/services/engine_analytics.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/toast_service.h"
#include "platform/system.h"

namespace platform {

class World;

class Services : public System {
public:
    explicit Services(World& world);
    ~Services() override;

    AnalyticsRecorder& analytics_record() { return recorder_; }
    AnalyticsService& analytics() { return analytics_; }
    EngineAnalytics& engine_analytics() { return engine_analytics_; }
    AdService& ads() { return *ads_; }
    // The house-ad service when it is the one in use (the frontend draws it), else null.
    LocalAdService* local_ads() { return local_ads_; }
    ToastService& toasts() { return toasts_; }
    DeviceService& device() { return device_; }

    // Replaces the ad service, before the game first uses it: a configured house-ad service ...
    void use_local_ads(const LocalAdConfig& config);
    // ... or another implementation (tests).
    void use_ad_service(std::unique_ptr<AdService> service);

    void late_frame() override;

private:
    World& world_;
    AnalyticsRecorder recorder_;
    AnalyticsService analytics_;
    EngineAnalytics engine_analytics_;
    std::unique_ptr<AdService> ads_;
    LocalAdService* local_ads_ = nullptr;
    ToastService toasts_;
    DeviceService device_;
};

// The player closes the house interstitial that is showing, by its close button or a script's
// step; the input journal hears of it. False (and nothing happens) when none is showing.
bool player_closes_interstitial(World& world);

}  // namespace platform
