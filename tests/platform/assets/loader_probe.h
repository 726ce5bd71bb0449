#pragma once
// A component with one field of each kind the loader tests need, and flags for its lifecycle.
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/type_info.h"
#include "tests/support/test_world.h"

namespace testing_support {

class LoaderProbe : public platform::Component {
    TOLVANEER_COMPONENT(LoaderProbe)
public:
    float speed = 0;
    std::string title;
    platform::Vec3 offset{0};
    std::vector<int> steps;
    platform::Ref<Recorder> target;
    platform::Ref<Recorder> cab;
    platform::Ref<platform::GameObject> spawn;
    platform::Event<> onFire;

    bool awoken = false;
    bool started = false;
    void awake() override { awoken = true; }
    void start() override { started = true; }
};

}  // namespace testing_support
