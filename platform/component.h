#pragma once
// The base of every behaviour attached to a scene object. Lifecycle hooks are virtual and empty;
// a component overrides the ones it needs. Each concrete type declares TOLVANEER_COMPONENT(Type)
// in its class and describes its fields, routines and operations once with TOLVANEER_DESCRIBE.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/lifecycle.h"
#include "platform/routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class TypeInfo;
class Collider;
struct Collision;
struct Value;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const TypeInfo& type() const = 0;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    World& world() const { return *world_; }
    Handles::Id handle_id() const { return id_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    // Destroy was called; the component goes at the end of the frame.
    bool is_destroying() const { return destroying_; }

    template <class T>
    T* get_component() const;

    // Timed sequences owned by this component. Its own routines start typed, by member, under the
    // name its type describes them with (type_info.h defines these two):
    //   start_routine(&GameManagerScript::LevelFailed);
    //   start_routine(&UIController::animateText, from, text, seconds, up);
    // An undescribed member starts nothing and logs an error.
    template <class T, class... Params, class... Args>
    RoutineId start_routine(Routine (T::*member)(Params...), Args&&... args);
    template <class T, class... Params>
    void stop_routine(Routine (T::*member)(Params...));
    // A routine made elsewhere (another component's, or one no scene names), under `name`.
    RoutineId start_routine(Routine routine, std::string_view name = {});
    // Starts the routine described under `name`; logs an error and returns an empty id when the
    // type has no such routine.
    RoutineId start_routine(std::string_view name, std::span<const Value> args = {});
    void stop_routine(std::string_view name);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Delayed call of a described operation by name, after `seconds` of scaled time.
    void invoke(std::string_view operation, double seconds);
    void cancel_invoke(std::string_view operation = {});
    bool is_invoking(std::string_view operation) const;

    void debug_log(std::string_view text) const;

    // Lifecycle. Called by the engine only.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_application_quit() {}
    virtual void on_destroy() {}
    // Physics messages; they reach disabled components too.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class Lifecycle;
    friend class RoutineScheduler;

    // The lifecycle state; lifecycle.h says what each part means and changes all of it.
    GameObject* object_ = nullptr;
    World* world_ = nullptr;  // the object's, kept here so the frame hooks reach the time in one step
    Handles::Id id_;
    Stage stage_ = Stage::Created;
    bool enabled_ = true;
    bool enabled_called_ = false;
    bool destroying_ = false;
    bool start_queued_ = false;
    bool runs_ = false;
    uint32_t list_slot_ = 0;  // position in the lifecycle's list of live components
    uint32_t hook_slot_[kHookCount] = {};
    std::vector<RoutineId> routines_;

    void routine_not_described() const;
};

}  // namespace platform

#define TOLVANEER_COMPONENT(Type)                                                   \
public:                                                                             \
    static const ::platform::TypeInfo& static_type();                               \
    const ::platform::TypeInfo& type() const override { return static_type(); }     \
                                                                                    \
private:
