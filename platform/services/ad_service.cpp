/*
 * Maps each ad event kind to a fixed text name.
 */
#include "platform/services/ad_service.h"

namespace platform {

std::string_view ad_event_name(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Initialised:
            return "initialised";
        case AdEventKind::InterstitialFailedToLoad:
            return "interstitial_failed_to_load";
        case AdEventKind::InterstitialClosed:
            return "interstitial_closed";
        case AdEventKind::RewardedVideoCompleted:
            return "rewarded_video_completed";
    }
    // Reached only by a value outside the enumerators; the views returned point at string
    // literals, so they never dangle.
    return "unknown";
}

}  // namespace platform
