/*
 * Turns contact callbacks into Messages that tests can search by kind. Collisions and trigger
 * events both end in record, which stamps the step, stores the message and only then runs the
 * test's hook, so the hook already finds it in the log.
 */
#include "tests/platform/physics/contact_recorder.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"

namespace physics_test {

TOLVANEER_DESCRIBE(ContactRecorder, "ContactRecorder") {}

int ContactRecorder::count(const std::string& kind) const {
    int n = 0;
    for (const Message& m : messages) n += m.kind == kind;
    return n;
}

std::vector<long> ContactRecorder::steps(const std::string& kind) const {
    std::vector<long> out;
    for (const Message& m : messages)
        if (m.kind == kind) out.push_back(m.step);
    return out;
}

// The pointer leads into messages, so it may dangle once another message is recorded.
const Message* ContactRecorder::first(const std::string& kind) const {
    for (const Message& m : messages)
        if (m.kind == kind) return &m;
    return nullptr;
}

void ContactRecorder::on_collision_enter(const platform::Collision& c) {
    Message m;
    m.kind = "collision";
    m.other = c.game_object.name();
    m.relative_velocity = c.relative_velocity;
    m.contacts.assign(c.contacts.begin(), c.contacts.end());
    record(std::move(m));
}

void ContactRecorder::note(const char* kind, platform::Collider& other) {
    Message m;
    m.kind = kind;
    m.other = other.game_object().name();
    record(std::move(m));
}

void ContactRecorder::record(Message m) {
    const auto& time = world().time();
    // Rounded, because the division can land just below a whole number: 2.9999 must give step 3,
    // not 2.
    m.step = std::lround(time.fixed_time / time.fixed_delta);
    messages.push_back(m);
    if (then) then(*this, messages.back());
}

}  // namespace physics_test
