#pragma once
// A world for tests: fixed 1/60 s frames, scenes built in code, a recording component.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/type_info.h"
#include "platform/world.h"

namespace testing_support {

// Scenes made by functions, registered by name.
class CodeScenes : public platform::SceneSource {
public:
    using Builder = std::function<void(platform::Scene&)>;
    void add(std::string name, Builder b) { builders_[std::move(name)] = std::move(b); }
    bool build(platform::World&, std::string_view name, platform::Scene& into, std::string& error) override {
        auto it = builders_.find(std::string(name));
        if (it == builders_.end()) {
            error = "no such scene";
            return false;
        }
        it->second(into);
        return true;
    }

private:
    std::map<std::string, Builder> builders_;
};

class TestWorld : public platform::World {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    explicit TestWorld(platform::WorldConfig config = {}) : World(std::move(config)) { set_scene_source(&scenes); }

    void step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) step_frame(dt);
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void step_seconds(double seconds, double dt = kFrame) {
        const double end = time().realtime + seconds - 1e-9;
        while (time().realtime < end) step_frame(dt);
    }

    CodeScenes scenes;
};

// Appends "<event>:<name>" to a shared journal for every lifecycle call.
class Recorder : public platform::Component {
    TOLVANEER_COMPONENT(Recorder)
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;
    platform::Ref<platform::GameObject> other;
    int calls = 0;

    void note(const char* what) {
        if (journal) journal->push_back(std::string(what) + ":" + label);
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixed_update() override { note("fixed"); }
    void late_update() override { note("late"); }
    void on_destroy() override { note("destroy"); }
    void on_application_quit() override { note("quit"); }
    void Count() { ++calls; }
    void Add(int n) { calls += n; }
};

// A Recorder labelled `label` on `o`, writing into `journal` from its awake on: it is added while
// the object is inactive, which leaves the object active.
inline Recorder& add_recorder(platform::GameObject& o, std::string label,
                              std::vector<std::string>& journal) {
    // Not yet live: the journal must be set before awake, so build under an inactive object.
    o.set_active(false);
    auto& r = o.add_component<Recorder>();
    r.label = std::move(label);
    r.journal = &journal;
    o.set_active(true);
    return r;
}

}  // namespace testing_support
