/*
 * Looks up component descriptions by name and renders or remaps object references. Types register
 * themselves during static initialisation through TypeRegistry::add, and later lookups search that
 * one shared registry. It stores pointers rather than copies, so a registered TypeInfo must
 * outlive every lookup.
 */
#include "platform/type_info.h"

#include <algorithm>
#include <map>

#include "platform/game_object.h"

namespace platform {

namespace {

template <class List>
auto find_named(const List& list, std::string_view name) -> decltype(&list.front()) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    return it == list.end() ? nullptr : &*it;
}

struct Registry {
    std::map<std::string, const TypeInfo*, std::less<>> by_name;
    std::vector<const TypeInfo*> all;
};

// Built on first call, so registrars in other source files can run before main in any order.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return find_named(fields, n); }
const OperationInfo* TypeInfo::operation(std::string_view n) const { return find_named(operations, n); }
// Overloads share a name, so arity and accepts decide; the first fit in description order wins.
const OperationInfo* TypeInfo::operation(std::string_view n, std::span<const Value> args) const {
    for (const OperationInfo& op : operations)
        if (op.name == n && op.arity == args.size() && op.accepts(args)) return &op;
    return nullptr;
}
const RoutineInfo* TypeInfo::routine(std::string_view n) const { return find_named(routines, n); }

void TypeRegistry::add(const TypeInfo& type) {
    Registry& r = registry();
    // A repeated name keeps the first type, and all gets no second entry.
    if (r.by_name.emplace(type.name, &type).second) r.all.push_back(&type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    const Registry& r = registry();
    auto it = r.by_name.find(name);
    return it == r.by_name.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::all() { return registry().all; }

// Field kinds that need the object model.

void FieldTraits<Ref<GameObject>>::read(Ref<GameObject>& v, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    detail::expect(j.is_string(), "a reference \"#id\"");
    v = Ref<GameObject>(r.object(j.get_ref<const std::string&>()));
}

void FieldTraits<Ref<GameObject>>::remap(Ref<GameObject>& v, const RefRemap& m) {
    // FieldInfo::copy calls this after plain assignment, when v still holds the source's id; the
    // reference is rebuilt from the mapped one.
    v = Ref<GameObject>::from_id(m.map(v.id()));
}

std::string FieldTraits<Ref<GameObject>>::text(const Ref<GameObject>& v) { return v ? v->name() : "none"; }

std::string component_text(const Component* c) {
    return c ? c->game_object().name() + " (" + c->type().name + ")" : "none";
}

}  // namespace platform
