/*
 * Handles the calls that a scene file attaches to an event. `read_persistent_calls` turns the JSON
 * into targets, operation names and constant arguments, refusing what can be seen not to fit;
 * `invoke_persistent` later resolves the target and picks constant or event arguments.
 * `remap_persistent_calls` points a list at other objects by id, and `persistent_calls_text`
 * renders it for reading. Targets are held as references that may have gone by the time of the
 * call, so they are checked again then.
 */
#include "platform/event.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

namespace {

constexpr const char* kMixedList =
    "expected a list of strings only or of {\"object\": \"#id\"} only";

Value read_arg(const nlohmann::json& j, FieldReader& r) {
    if (j.is_boolean()) return j.get<bool>();
    // Large unsigned values are caught before the signed read below, where 18446744073709551615
    // would turn into -1 and pass the range check.
    if (j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX)
        throw FieldError{"expected an argument within the range of int"};
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw FieldError{"expected an argument within the range of int"};
        return static_cast<int>(v);
    }
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return {};
    if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string())
        return Ref<GameObject>(r.object(j["object"].get_ref<const std::string&>()));
    // The first element decides the kind of list, and each later one must match it. An empty list
    // has no kind to go by and falls through to the error at the end.
    if (j.is_array() && !j.empty() && j[0].is_string()) {
        std::vector<std::string> texts;
        for (const auto& e : j) {
            if (!e.is_string()) throw FieldError{kMixedList};
            texts.push_back(e.get<std::string>());
        }
        return texts;
    }
    if (j.is_array() && !j.empty()) {
        std::vector<Ref<GameObject>> objects;
        for (const auto& e : j) {
            if (!(e.is_object() && e.size() == 1 && e.contains("object") &&
                  e["object"].is_string()))
                throw FieldError{kMixedList};
            objects.push_back(Ref<GameObject>(r.object(e["object"].get_ref<const std::string&>())));
        }
        return objects;
    }
    if (j.is_object() && j.size() == 1 && j.contains("component") && j["component"].is_string())
        return Ref<Component>(r.component(j["component"].get_ref<const std::string&>(),
                                          [](const Component*) { return true; }, "a component"));
    throw FieldError{
        "expected an argument: a number, true/false, a string, null, {\"object\": \"#id\"}, "
        "{\"component\": \"#id:Type\"}, or a non-empty list of strings or of objects"};
}

}  // namespace

void invoke_persistent(const PersistentCall& call, std::span<const Value> event_args) {
    // Without a component the one operation carried out is "SetActive", with a single bool taken
    // from the constants or, if there are none, from the event. Anything else ends here without a
    // log entry.
    if (!call.component) {
        GameObject* o = call.object.get();
        if (!o) return;  // the target went away with its scene
        if (call.operation == "SetActive") {
            const auto& args = call.args.empty() ? event_args : std::span<const Value>(call.args);
            bool on = false;
            if (args.size() == 1 && ValueAs<bool>::get(args[0], on)) o->set_active(on);
        }
        return;
    }
    Component* c = call.component.get();
    if (!c) return;
    // Without constant arguments the operation takes the event's own, or none.
    const std::span<const Value> own(call.args);
    // Constants win over the event's arguments. Without them an overload that accepts the event's
    // arguments is preferred to one that takes none: for an event sending one float, an operation
    // taking a float receives it, while one without parameters is called with nothing.
    const bool takes_event_args = own.empty() && c->type().operation(call.operation, event_args);
    const std::span<const Value> args = takes_event_args ? event_args : own;
    const OperationInfo* op = c->type().operation(call.operation, args);
    if (!op) {
        c->world().log().error("events: [" + c->type().name + "." + call.operation + "] arguments do not fit");
        return;
    }
    op->call(*c, args);
}

// `event_arity` is how many arguments the event itself will send. It stands in for the argument
// list when a call gives no constants, and an empty "args" counts as giving none.
void read_persistent_calls(std::vector<PersistentCall>& out, const nlohmann::json& j, FieldReader& r,
                           std::size_t event_arity) {
    detail::expect(j.is_array(), "an array of calls");
    std::vector<PersistentCall> calls;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        const std::string where = "call " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("call") ||
            !e["call"].is_string())
            throw FieldError{where + "expected {\"target\": \"#id\", \"component\": \"Type\", \"call\": \"Name\", "
                                     "\"args\": [...]}"};
        for (const auto& [key, _] : e.items())
            if (key != "target" && key != "component" && key != "call" && key != "args")
                throw FieldError{where + "unknown key \"" + key + "\""};
        PersistentCall call;
        const std::string& target = e["target"].get_ref<const std::string&>();
        call.object = Ref<GameObject>(r.object(target));
        call.operation = e["call"].get<std::string>();
        if (e.contains("args")) {
            if (!e["args"].is_array()) throw FieldError{where + "expected \"args\" to be an array"};
            for (const auto& a : e["args"]) call.args.push_back(read_arg(a, r));
        }
        if (e.contains("component")) {
            if (!e["component"].is_string()) throw FieldError{where + "expected \"component\" to be a type name"};
            const std::string type = e["component"].get<std::string>();
            Component* c = r.component(target + ":" + type, [](const Component*) { return true; }, type);
            call.component = Ref<Component>(c);
            // Asked by name alone first, so that an unknown operation gets its own message instead
            // of the one about arguments.
            if (!c->type().operation(call.operation))
                throw FieldError{where + type + " has no operation \"" + call.operation + "\""};
            // One fitting overload is enough. With an arity of 1 and no constants, overloads
            // taking 0 or 1 arguments pass and one taking 2 does not. The event's argument types
            // are not known here, only their number, so a mismatch in type shows when
            // `invoke_persistent` runs.
            bool fits = false;
            for (const OperationInfo& op : c->type().operations)
                if (op.name == call.operation)
                    fits |= call.args.empty()
                                ? op.arity == 0 || op.arity == event_arity
                                : call.args.size() == op.arity && op.accepts(call.args);
            if (!fits)
                throw FieldError{where + "arguments do not fit " + type + "." + call.operation};
        } else {
            if (call.operation != "SetActive")
                throw FieldError{where + "an object offers only \"SetActive\"; name a component for \"" +
                                 call.operation + "\""};
            bool on = false;
            // Constants are tested for being a bool, but an event's argument is only counted; at
            // the call, one that is not a bool changes nothing.
            const bool fits = call.args.empty() ? event_arity == 1
                                                : call.args.size() == 1 && ValueAs<bool>::get(call.args[0], on);
            if (!fits) throw FieldError{where + "SetActive takes one true/false argument"};
        }
        calls.push_back(std::move(call));
    }
    // Reached only when each call was read, so a FieldError on the way leaves the old list in
    // place.
    out = std::move(calls);
}

// Works on ids throughout, so no target is looked up or dereferenced. References also sit inside
// the arguments, singly or in object lists; a new kind of Value that holds references needs a
// branch here, or it would keep its old ids.
void remap_persistent_calls(std::vector<PersistentCall>& calls, const RefRemap& m) {
    for (auto& c : calls) {
        c.object = Ref<GameObject>::from_id(m.map(c.object.id()));
        c.component = Ref<Component>::from_id(m.map(c.component.id()));
        for (auto& a : c.args) {
            if (auto* o = std::get_if<Ref<GameObject>>(&a.v)) *o = Ref<GameObject>::from_id(m.map(o->id()));
            if (auto* k = std::get_if<Ref<Component>>(&a.v)) *k = Ref<Component>::from_id(m.map(k->id()));
            if (auto* l = std::get_if<std::vector<Ref<GameObject>>>(&a.v))
                for (auto& o : *l) o = Ref<GameObject>::from_id(m.map(o.id()));
        }
    }
}

// Gives text such as "Door.Lamp.Open; none.SetActive": "none" stands for an object that is not
// there, the type is left out when there is no component, and arguments are not shown.
std::string persistent_calls_text(const std::vector<PersistentCall>& calls) {
    std::string s;
    for (const auto& c : calls) {
        if (!s.empty()) s += "; ";
        s += (c.object ? c.object->name() : std::string("none")) + "." +
             (c.component ? c.component->type().name + "." : std::string()) + c.operation;
    }
    return s;
}

}  // namespace platform
