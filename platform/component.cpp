/*
 * Ties a component to its world: the constructor registers a handle for it, the destructor gives
 * that back, and most other calls pass on to the world's lifecycle, routine scheduler, delayed
 * calls or log. They go through `world_` or `object_`, which are null after construction, so none
 * of them may be called before the component is attached.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

Component::Component() : id_(Handles::acquire(this)) {}

Component::~Component() { Handles::release(id_); }

Transform& Component::transform() const { return object_->transform(); }

// The component's own switch is not enough: an inactive object, or a pending destroy, makes this
// false while `enabled()` can still be true.
bool Component::is_active_and_enabled() const {
    return enabled_ && !destroying_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool on) { world().lifecycle_.set_enabled(*this, on); }

RoutineId Component::start_routine(Routine routine, std::string_view name) {
    return world().routines().start(std::move(routine), *this, name);
}

RoutineId Component::start_routine(std::string_view name, std::span<const Value> args) {
    const RoutineInfo* info = type().routine(name);
    if (!info) {
        world().log().error("routines: [" + type().name + "] no routine named \"" + std::string(name) + "\"");
        return {};
    }
    // `make` yields an empty routine when the arguments do not fit; it is caught here so that the
    // scheduler is never handed one from this path.
    Routine r = info->make(*this, args);
    if (!r) {
        world().log().error("routines: [" + type().name + "." + std::string(name) + "] arguments do not fit");
        return {};
    }
    return start_routine(std::move(r), name);
}

void Component::routine_not_described() const {
    world().log().error("routines: [" + type().name + "] a routine started by member is not described");
}

void Component::stop_routine(std::string_view name) { world().routines().stop_named(*this, name); }
// Goes by id alone, without naming this component as owner as the calls beside it do.
void Component::stop_routine(RoutineId id) { world().routines().stop(id); }
void Component::stop_all_routines() { world().routines().stop_owned_by(*this); }

void Component::invoke(std::string_view operation, double seconds) { world().invoke(*this, operation, seconds); }
void Component::cancel_invoke(std::string_view operation) { world().cancel_invoke(*this, operation); }
bool Component::is_invoking(std::string_view operation) const { return world().is_invoking(*this, operation); }

void Component::debug_log(std::string_view text) const { world().log().debug(text); }

}  // namespace platform
