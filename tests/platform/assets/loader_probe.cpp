/*
 * Registers the probe's data fields under the names used in asset JSON, leaving out the lifecycle
 * flags, so that only awake and start set those.
 */
#include "tests/platform/assets/loader_probe.h"

namespace testing_support {

TOLVANEER_DESCRIBE(LoaderProbe, "LoaderProbe") {
    d.field("speed", &LoaderProbe::speed)
        .field("title", &LoaderProbe::title)
        .field("offset", &LoaderProbe::offset)
        .field("steps", &LoaderProbe::steps)
        .field("target", &LoaderProbe::target)
        .field("cab", &LoaderProbe::cab)
        .field("spawn", &LoaderProbe::spawn)
        .field("onFire", &LoaderProbe::onFire);
}

}  // namespace testing_support
