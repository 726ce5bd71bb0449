/*
 * Builds the JSON summary of a run. build_report reads the clock, scene, preferences, log and
 * service records from the world as they stand at the call, and copies the ending, exit code,
 * seed, script and watch results from its inputs. Keys appear in the order they are assigned,
 * because ordered_json keeps it.
 */
#include "app/run_report.h"

#include <type_traits>
#include <variant>

#include "core/game_info.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

namespace app {

using nlohmann::ordered_json;

namespace {

ordered_json log_lines(platform::Log& log) {
    auto out = ordered_json::array();
    // A level other than Error is written as "debug".
    for (const platform::LogLine& line : log.recent(kReportLogLines))
        out.push_back({{"level", line.level == platform::LogLevel::Error ? "error" : "debug"}, {"text", line.text}});
    return out;
}

// Integers and text as they are; a value the game never writes as {"odd": "a real number"}.
ordered_json preferences(const platform::Preferences& prefs) {
    auto out = ordered_json::object();
    for (const platform::PrefEntry& e : prefs.all())
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Has to be decided at compile time: the lambda is compiled once for each type the
                // value can hold, and both branches would otherwise have to compile for all of
                // them.
                if constexpr (std::is_same_v<V, platform::OddPrefValue>)
                    out[e.key] = {{"odd", v.what}};
                else
                    out[e.key] = v;
            },
            e.value);
    return out;
}

}  // namespace

ordered_json watch_objects(platform::World& world, const std::vector<std::string>& paths) {
    auto out = ordered_json::array();
    for (const std::string& path : paths) {
        ordered_json j{{"path", path}};
        platform::GameObject* o = world.find(path);
        // Says only whether find returned an object. A path that is not found still gets an entry,
        // with just "path" and "active": false, so the output matches the paths one to one and in
        // order.
        j["active"] = o != nullptr;
        if (o) {
            const platform::Vec3 p = o->transform().position(), e = o->transform().euler_angles();
            j["position"] = {p.x, p.y, p.z};
            j["rotation"] = {e.x, e.y, e.z};
            if (const auto* text = o->get_component<platform::Text>()) j["text"] = text->text;
        }
        out.push_back(std::move(j));
    }
    return out;
}

ordered_json build_report(const ReportInputs& in) {
    platform::World& w = in.world;
    const platform::Time& t = w.time();
    ordered_json r;
    r["game"] = {{"name", game::game_name()}, {"version", game::game_version()}};
    r["ended_by"] = in.ended_by;
    r["exit_code"] = in.exit_code;
    r["scene"] = {{"name", w.active_scene_name()}, {"index", w.active_scene_index()}};
    r["frames"] = t.frame_count;
    r["game_time"] = t.time;
    r["real_time"] = t.realtime;
    r["time_scale"] = t.scale;
    r["seed"] = in.seed;
    r["preferences"] = preferences(w.prefs());
    // The world may have no such system. The sections below then get defaults, with the network
    // reachable and the lists empty, so the report has the same top-level keys either way.
    platform::Services* services = w.find_system<platform::Services>();
    r["network_reachable"] = !services || services->device().network_reachable();
    r["analytics"] = services ? services->analytics_record().to_json() : ordered_json::array();
    // The local ads can be null even when the services exist, so they need their own check.
    r["ads"] = services && services->local_ads() ? services->local_ads()->to_json() : ordered_json::array();
    r["toasts"] = services ? services->toasts().to_json() : ordered_json::array();
    // The fallback must be an object, not null, because value() below throws on anything else; on
    // an empty object it returns the given empty array.
    const ordered_json device = services ? services->device().to_json() : ordered_json::object();
    r["urls"] = device.value("urls", ordered_json::array());
    r["screenshots"] = device.value("screenshots", ordered_json::array());
    r["script"] = in.script;
    r["watch"] = in.watch;
    r["log"] = log_lines(w.log());
    return r;
}

}  // namespace app
