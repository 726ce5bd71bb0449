#pragma once
// The clock the services stamp their records with and time their delays by: real seconds since
// start-up. The frame loop owns it, so the headless runner's virtual clock keeps runs reproducible.
#include <functional>

namespace platform {

using RealClock = std::function<double()>;

}  // namespace platform
