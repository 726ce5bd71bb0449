#include "platform/event.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

namespace {

Value read_arg(const nlohmann::json& j, FieldReader& r) {
    if (j.is_boolean()) return j.get<bool>();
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
    if (j.is_object() && j.size() == 1 && j.contains("component") && j["component"].is_string())
        return Ref<Component>(r.component(j["component"].get_ref<const std::string&>(),
                                          [](const Component*) { return true; }, "a component"));
    throw FieldError{"expected an argument: a number, true/false, a string, null, {\"object\": \"#id\"} or "
                     "{\"component\": \"#id:Type\"}"};
}

}  // namespace

void invoke_persistent(const PersistentCall& call, std::span<const Value> event_args) {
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
    const OperationInfo* op = c->type().operation(call.operation);
    if (!op) return;
    const std::span<const Value> args =
        call.args.empty() && op->arity == event_args.size() ? event_args : std::span<const Value>(call.args);
    if (!op->call(*c, args))
        c->world().log().error("events: [" + c->type().name + "." + call.operation + "] arguments do not fit");
}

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
            const OperationInfo* op = c->type().operation(call.operation);
            if (!op) throw FieldError{where + type + " has no operation \"" + call.operation + "\""};
            const bool uses_event_args = call.args.empty() && op->arity == event_arity;
            if (!uses_event_args && (call.args.size() != op->arity || !op->accepts(call.args)))
                throw FieldError{where + "arguments do not fit " + type + "." + call.operation};
        } else {
            if (call.operation != "SetActive")
                throw FieldError{where + "an object offers only \"SetActive\"; name a component for \"" +
                                 call.operation + "\""};
            bool on = false;
            const bool fits = call.args.empty() ? event_arity == 1
                                                : call.args.size() == 1 && ValueAs<bool>::get(call.args[0], on);
            if (!fits) throw FieldError{where + "SetActive takes one true/false argument"};
        }
        calls.push_back(std::move(call));
    }
    out = std::move(calls);
}

void remap_persistent_calls(std::vector<PersistentCall>& calls, const RefRemap& m) {
    for (auto& c : calls) {
        c.object = Ref<GameObject>::from_id(m.map(c.object.id()));
        c.component = Ref<Component>::from_id(m.map(c.component.id()));
        for (auto& a : c.args) {
            if (auto* o = std::get_if<Ref<GameObject>>(&a.v)) *o = Ref<GameObject>::from_id(m.map(o->id()));
            if (auto* k = std::get_if<Ref<Component>>(&a.v)) *k = Ref<Component>::from_id(m.map(k->id()));
        }
    }
}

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
