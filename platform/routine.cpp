/*
 * Drives coroutines by parking their ids in wait lists and resuming them from the frame step. A
 * co_await reaches suspend() through the promise, which files the id by kind of wait; resume_due()
 * and resume_end_of_frame() later take it out and call resume(). Every ending goes through
 * finish(), which frees the slot and destroys the coroutine frame. Lists hold ids rather than
 * handles, so an entry left by a stopped routine is dropped by the alive() test.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/time.h"

namespace platform {

void RoutineWait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.scheduler->suspend(p.slot, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() { stop_all(); }

RoutineId RoutineScheduler::start(Routine routine, Component& owner, std::string_view name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    const RoutineId id = slots_.acquire();
    Slot& s = slots_[id.index];
    s.handle = h;
    s.owner = &owner;
    s.name.assign(name);
    s.running = false;
    s.stop_requested = false;
    // The promise needs both fields before the first resume, because the first co_await reads them
    // to find its way back here. The owner's list must hold the id by then too, since a routine
    // that never waits is finished, and erased from that list, inside resume().
    h.promise().scheduler = this;
    h.promise().slot = id.index;
    ++live_;
    owner.routines_.push_back(id);
    resume(id);
    return alive(id) ? id : RoutineId{};
}

bool RoutineScheduler::alive(RoutineId id) const {
    const Slot* s = slots_.find(id);
    return s && s->handle;
}

bool RoutineScheduler::is_running(RoutineId id) const { return alive(id) && !slots_[id.index].stop_requested; }

void RoutineScheduler::suspend(uint32_t slot, WaitKind kind, double seconds) {
    const RoutineId id = slots_.id_of(slot);
    // Time stands still within a frame, so a wait that is already over belongs to the next frame.
    if (kind == WaitKind::Scaled && time_.time + seconds <= time_.time) kind = WaitKind::NextFrame;
    if (kind == WaitKind::Real && time_.realtime + seconds <= time_.realtime) kind = WaitKind::NextFrame;
    switch (kind) {
        case WaitKind::Scaled:
            scaled_.push_back({time_.time + seconds, order_++, id});
            std::push_heap(scaled_.begin(), scaled_.end(), Later{});
            break;
        case WaitKind::Real:
            real_.push_back({time_.realtime + seconds, order_++, id});
            std::push_heap(real_.begin(), real_.end(), Later{});
            break;
        case WaitKind::NextFrame:
            next_frame_.push_back({id, time_.frame_count});
            break;
        case WaitKind::EndOfFrame:
            end_of_frame_.push_back(id);
            break;
    }
}

void RoutineScheduler::resume(RoutineId id) {
    if (!alive(id)) return;
    Slot& s = slots_[id.index];
    // A routine that is already executing must not be resumed again from within itself.
    if (s.stop_requested || s.running) return;
    s.running = true;
    Routine::Handle h = s.handle;
    h.resume();
    // The slots vector may have grown while the routine ran.
    Slot& after = slots_[id.index];
    after.running = false;
    // Tested before done(), because a routine that threw also counts as done and its error would
    // go unlogged. The message is logged before finish(), which destroys the promise that holds
    // the exception.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log_.error(std::string("routines: [") + after.name + "] stopped by an error: " + e.what());
        } catch (...) {
            log_.error(std::string("routines: [") + after.name + "] stopped by an error");
        }
        finish(id.index);
    } else if (h.done() || after.stop_requested) {
        finish(id.index);
    }
}

void RoutineScheduler::finish(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.handle) return;
    const RoutineId id = slots_.id_of(slot);
    if (s.owner) std::erase(s.owner->routines_, id);
    // The slot is emptied and released before the frame is destroyed, as destructors of the
    // routine's locals may call back into the scheduler; by then this id is no longer alive.
    Routine::Handle h = s.handle;
    s.handle = {};
    s.owner = nullptr;
    s.name.clear();
    slots_.release(id);
    --live_;
    h.destroy();
}

void RoutineScheduler::stop(RoutineId id) {
    if (!alive(id)) return;
    Slot& s = slots_[id.index];
    // A frame cannot be destroyed while its code is executing, so a routine that stops itself is
    // only marked, and resume() finishes it once control returns.
    if (s.running) {
        s.stop_requested = true;  // torn down once it suspends
        return;
    }
    finish(id.index);
}

void RoutineScheduler::stop_named(const Component& owner, std::string_view name) {
    // Iterates over a copy because finish() erases ids from the owner's own list.
    const auto ids = owner.routines_;
    for (RoutineId id : ids)
        if (alive(id) && slots_[id.index].name == name) stop(id);
}

void RoutineScheduler::stop_owned_by(Component& owner) {
    const auto ids = owner.routines_;
    for (RoutineId id : ids) stop(id);
}

void RoutineScheduler::stop_all() {
    for (uint32_t i = 1; i < slots_.end(); ++i)
        if (slots_[i].handle) stop(slots_.id_of(i));
    // The spare lists are left alone: the call may come from a routine being resumed out of one,
    // with the loop over it still going. Its remaining ids are no longer alive and get skipped.
    scaled_.clear();
    real_.clear();
    next_frame_.clear();
    end_of_frame_.clear();
}

void RoutineScheduler::resume_heap(std::vector<Timed>& heap, double now) {
    while (!heap.empty() && heap.front().wake <= now) {
        // The entry leaves the heap before the routine runs, since the routine may push a new wait
        // onto this same vector.
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const RoutineId id = heap.back().id;
        heap.pop_back();
        resume(id);
    }
}

void RoutineScheduler::resume_next_frame() {
    // A wait begun earlier in this frame (in a start or an update) resumes in the next one.
    next_frame_spare_.clear();
    // Swapping lets resumed routines append to next_frame_ while the other vector is walked, and
    // both keep their capacity. A wait begun in frame 10 stays listed until frame_count reaches
    // 11.
    std::swap(next_frame_, next_frame_spare_);
    for (const FrameWait& w : next_frame_spare_) {
        if (w.frame < time_.frame_count)
            resume(w.id);
        else
            next_frame_.push_back(w);
    }
    next_frame_spare_.clear();
}

void RoutineScheduler::resume_due() {
    resume_next_frame();
    resume_heap(scaled_, time_.time);
    resume_heap(real_, time_.realtime);
}

void RoutineScheduler::resume_end_of_frame() {
    // Routines that wait for the end of a frame again while this list runs wait for the next one.
    end_of_frame_spare_.clear();
    std::swap(end_of_frame_, end_of_frame_spare_);
    for (RoutineId id : end_of_frame_spare_) resume(id);
    end_of_frame_spare_.clear();
}

}  // namespace platform
