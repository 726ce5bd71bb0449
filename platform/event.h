#pragma once
// Scene-bound events (button clicks, trigger events, animation events). Persistent listeners come
// from the scene: a target component (or object), an operation name and constant arguments. When a
// persistent listener has no constant arguments but the operation takes the event's own
// arguments, it receives those. Runtime listeners are plain callbacks added by code.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/type_info.h"
#include "platform/value.h"

namespace platform {

class GameObject;
class Component;

struct PersistentCall {
    Ref<GameObject> object;      // the target object; for "SetActive" the object itself
    Ref<Component> component;    // empty for object operations
    std::string operation;
    std::vector<Value> args;
};

// Runs one persistent call; logs an error on the target's world when it cannot.
void invoke_persistent(const PersistentCall& call, std::span<const Value> event_args);

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    std::vector<PersistentCall> persistent;

    uint32_t add_listener(Listener fn) {
        runtime_.push_back({++next_token_, std::move(fn)});
        return next_token_;
    }
    void remove_listener(uint32_t token) {
        std::erase_if(runtime_, [&](const auto& l) { return l.token == token; });
    }
    // Removes the runtime listeners only; the scene's stay.
    void remove_all_listeners() { runtime_.clear(); }
    std::size_t listener_count() const { return runtime_.size(); }

    void invoke(Args... args) {
        if (!persistent.empty()) {
            const Value values[sizeof...(Args) + 1] = {Value(args)..., Value()};
            // Copy: a listener may change the list (for example by loading a scene).
            auto calls = persistent;
            for (const auto& call : calls) invoke_persistent(call, std::span<const Value>(values, sizeof...(Args)));
        }
        auto listeners = runtime_;
        for (auto& l : listeners) l.fn(args...);
    }

private:
    struct Runtime {
        uint32_t token;
        Listener fn;
    };
    std::vector<Runtime> runtime_;
    uint32_t next_token_ = 0;
};

// Read from [{"target": "#id", "component": "Type", "call": "Operation", "args": [...]}]; the
// loader checks that the target, the component and the operation exist and the arguments fit.
void read_persistent_calls(std::vector<PersistentCall>& out, const nlohmann::json& j, FieldReader& r,
                           std::size_t event_arity);
void remap_persistent_calls(std::vector<PersistentCall>& calls, const RefRemap& m);
std::string persistent_calls_text(const std::vector<PersistentCall>& calls);

template <class... Args>
struct FieldTraits<Event<Args...>> {
    static std::string kind() { return "event"; }
    static void read(Event<Args...>& v, const nlohmann::json& j, FieldReader& r) {
        read_persistent_calls(v.persistent, j, r, sizeof...(Args));
    }
    static void remap(Event<Args...>& v, const RefRemap& m) {
        remap_persistent_calls(v.persistent, m);
        v.remove_all_listeners();  // a clone starts with the scene's listeners only
    }
    static std::string text(const Event<Args...>& v) { return persistent_calls_text(v.persistent); }
};

}  // namespace platform
