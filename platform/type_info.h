#pragma once
// The description each component type gives of itself, once, next to its definition: its authored
// fields, the routines that can be started by name and the operations scenes may bind to buttons
// and events. The scene loader, instantiate, name-based starts and calls, and the inspector all
// read this one description. The registry maps type names to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/routine.h"
#include "platform/value.h"

namespace platform {

class GameObject;

struct FieldInfo {
    std::string name;
    std::string kind;  // "float", "int", "object", "Text", "array of float", ...
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(Component& to, const Component& from, const RefRemap&)> copy;
    std::function<std::string(const Component&)> text;
    std::vector<std::pair<std::string, int>> names;  // an enumeration's names and their numbers
};

struct OperationInfo {
    std::string name;
    std::size_t arity = 0;
    // Logs nothing; returns false when an argument does not fit the parameter's type.
    std::function<bool(Component&, std::span<const Value>)> call;
    // Whether these arguments would fit, without calling.
    std::function<bool(std::span<const Value>)> accepts;
};

struct RoutineInfo {
    std::string name;
    std::size_t arity = 0;
    // Returns an empty routine when an argument does not fit.
    std::function<Routine(Component&, std::span<const Value>)> make;
    // Whether `member` (a pointer to a member function, of the type `member_type`) is this routine.
    std::function<bool(const std::type_info& member_type, const void* member)> is;
};

class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    HookMask frame_hooks;  // the per-frame hooks the type overrides; only those are called
    ContactMessageMask contact_messages;  // likewise, the contact messages
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    // Of the operations of that name, the one these arguments fit; none when none fits.
    const OperationInfo* operation(std::string_view n, std::span<const Value> args) const;
    const RoutineInfo* routine(std::string_view n) const;
    // The routine described for a member function, or null.
    template <class M>
    const RoutineInfo* routine_of(M member) const {
        for (const RoutineInfo& r : routines)
            if (r.is && r.is(typeid(M), &member)) return &r;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static void add(const TypeInfo& type);
    static const TypeInfo* find(std::string_view name);
    static const std::vector<const TypeInfo*>& all();
};

struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& type) { TypeRegistry::add(type); }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        using Traits = FieldTraits<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Traits::kind();
        f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
            Traits::read(static_cast<T&>(c).*member, j, r);
        };
        f.copy = [member](Component& to, const Component& from, const RefRemap& m) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
            Traits::remap(static_cast<T&>(to).*member, m);
        };
        f.text = [member](const Component& c) {
            return Traits::text(static_cast<const T&>(c).*member);
        };
        if constexpr (requires { Traits::names(); }) f.names = Traits::names();
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class... Args>
    TypeBuilder& operation(std::string name, void (T::*fn)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.arity = sizeof...(Args);
        op.call = [fn](Component& c, std::span<const Value> args) {
            return call_with(
                args, [&](auto&&... a) { (static_cast<T&>(c).*fn)(a...); },
                std::index_sequence_for<Args...>{},
                static_cast<std::tuple<std::decay_t<Args>...>*>(nullptr));
        };
        op.accepts = [](std::span<const Value> args) {
            return call_with(
                args, [](auto&&...) {}, std::index_sequence_for<Args...>{},
                static_cast<std::tuple<std::decay_t<Args>...>*>(nullptr));
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class... Args>
    TypeBuilder& routine(std::string name, Routine (T::*fn)(Args...)) {
        RoutineInfo r;
        r.name = std::move(name);
        r.arity = sizeof...(Args);
        r.make = [fn](Component& c, std::span<const Value> args) {
            Routine out;
            call_with(
                args, [&](auto&&... a) { out = (static_cast<T&>(c).*fn)(a...); },
                std::index_sequence_for<Args...>{},
                static_cast<std::tuple<std::decay_t<Args>...>*>(nullptr));
            return out;
        };
        r.is = [fn](const std::type_info& member_type, const void* member) {
            return member_type == typeid(fn) && *static_cast<const decltype(fn)*>(member) == fn;
        };
        info_.routines.push_back(std::move(r));
        return *this;
    }

private:
    template <class Fn, std::size_t... I, class... A>
    static bool call_with(std::span<const Value> args, Fn&& fn, std::index_sequence<I...>,
                          std::tuple<A...>*) {
        if (args.size() != sizeof...(A)) return false;
        std::tuple<A...> converted;
        const bool ok = (ValueAs<A>::get(args[I], std::get<I>(converted)) && ...);
        if (!ok) return false;
        fn(std::get<I>(converted)...);
        return true;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo build_type(std::string name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = std::move(name);
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    // An inherited hook names Component's member; an override names T's.
    using Inherited = void (Component::*)();
    if (!std::is_same_v<decltype(&T::fixed_update), Inherited>) info.frame_hooks.add(Hook::FixedUpdate);
    if (!std::is_same_v<decltype(&T::update), Inherited>) info.frame_hooks.add(Hook::Update);
    if (!std::is_same_v<decltype(&T::late_update), Inherited>) info.frame_hooks.add(Hook::LateUpdate);
    if (!std::is_same_v<decltype(&T::on_gui), Inherited>) info.frame_hooks.add(Hook::OnGui);
    using InheritedTrigger = void (Component::*)(Collider&);
    using InheritedCollision = void (Component::*)(const Collision&);
    if (!std::is_same_v<decltype(&T::on_collision_enter), InheritedCollision>)
        info.contact_messages.add(ContactMessage::CollisionEnter);
    if (!std::is_same_v<decltype(&T::on_trigger_enter), InheritedTrigger>)
        info.contact_messages.add(ContactMessage::TriggerEnter);
    if (!std::is_same_v<decltype(&T::on_trigger_stay), InheritedTrigger>)
        info.contact_messages.add(ContactMessage::TriggerStay);
    if (!std::is_same_v<decltype(&T::on_trigger_exit), InheritedTrigger>)
        info.contact_messages.add(ContactMessage::TriggerExit);
    TypeBuilder<T> builder(info);
    describe(builder);
    return info;
}

template <class T, class... Params, class... Args>
RoutineId Component::start_routine(Routine (T::*member)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component starts its own routines");
    const RoutineInfo* info = type().routine_of(member);
    if (!info) {
        routine_not_described();
        return {};
    }
    return start_routine((static_cast<T&>(*this).*member)(std::forward<Args>(args)...), info->name);
}

template <class T, class... Params>
void Component::stop_routine(Routine (T::*member)(Params...)) {
    if (const RoutineInfo* info = type().routine_of(member)) stop_routine(info->name);
}

}  // namespace platform

// In the component's .cpp, at namespace scope of the type:
//   TOLVANEER_DESCRIBE(GameManagerScript, "GameManagerScript") {
//       d.field("Level_clockTime", &GameManagerScript::Level_clockTime)
//        .routine("LevelComplete", &GameManagerScript::LevelComplete);
//   }
#define TOLVANEER_DESCRIBE(Type, Name)                                                      \
    static void tolvaneer_describe_##Type(::platform::TypeBuilder<Type>& d);                \
    const ::platform::TypeInfo& Type::static_type() {                                       \
        static const ::platform::TypeInfo info =                                            \
            ::platform::build_type<Type>(Name, &tolvaneer_describe_##Type);                 \
        return info;                                                                        \
    }                                                                                       \
    static const ::platform::TypeRegistrar tolvaneer_registrar_##Type(Type::static_type()); \
    static void tolvaneer_describe_##Type([[maybe_unused]] ::platform::TypeBuilder<Type>& d)
