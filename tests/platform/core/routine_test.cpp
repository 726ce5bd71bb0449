/*
 * Drives coroutine routines on a component and checks when they resume, what ends them and how
 * names find them. Each routine appends strings to its component's journal, and the tests step a
 * small world and compare the journal with the expected order. Starting a routine runs it at once
 * to its first co_await; from there the world resumes it as its frames and clocks advance. Start,
 * stop and invoke by name depend on what the component's describe block registers, so that block
 * is part of the test setup.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::Routine;
using testing_support::TestWorld;

// A component whose routines write what they reach into a journal.
class Sequencer : public platform::Component {
    TOLVANEER_COMPONENT(Sequencer)
public:
    std::vector<std::string> journal;

    Routine Scaled(double s) {
        journal.push_back("begin");
        co_await platform::wait_seconds(s);
        journal.push_back("scaled");
    }
    // Journals nothing before its wait, so an entry from it proves that the real-time wait has
    // ended.
    Routine Real(double s) {
        co_await platform::wait_realtime(s);
        journal.push_back("real");
    }
    // Writes the frame number before, between and after two waits. Consecutive numbers show that
    // each wait cost exactly one frame.
    Routine Frames() {
        journal.push_back("frame" + std::to_string(world().time().frame_count));
        co_await platform::next_frame();
        journal.push_back("frame" + std::to_string(world().time().frame_count));
        // Zero seconds still suspends: the next entry belongs to the following frame, not to this
        // one.
        co_await platform::wait_seconds(0);
        journal.push_back("frame" + std::to_string(world().time().frame_count));
    }
    // Has no end of its own, so a routine count of zero after starting it shows that something
    // outside ended it.
    Routine Loop() {
        for (;;) {
            co_await platform::wait_seconds(1);
            journal.push_back("tick");
        }
    }
    Routine SelfOff() {
        co_await platform::next_frame();
        game_object().set_active(false);
        journal.push_back("after-off");  // still runs to its next wait
        co_await platform::next_frame();
        journal.push_back("never");
    }
    // Takes a snapshot of the late_update counter, then waits for the end of the same frame. The
    // counter can have grown only if late_update ran between the two points.
    Routine LateProbe() {
        co_await platform::next_frame();
        late_seen_before_end = late_frames;
        co_await platform::end_of_frame();
        journal.push_back(late_frames > late_seen_before_end ? "end-after-late" : "end-before-late");
    }
    void late_update() override { ++late_frames; }
    int late_frames = 0;
    int late_seen_before_end = 0;
    void Ping() { journal.push_back("ping"); }
};

TOLVANEER_DESCRIBE(Sequencer, "Sequencer") {
    // Real is left out on purpose of the tests below: starting it by member pointer has to be
    // refused because it has no entry here. Describing it would break that check.
    d.routine("Loop", &Sequencer::Loop).routine("Scaled", &Sequencer::Scaled).operation("Ping", &Sequencer::Ping);
}

struct RoutineTest : ::testing::Test {
    TestWorld world;
    // Must stay below world, since members are initialised in declaration order and this one is
    // created inside the world.
    Sequencer& seq = world.create_object("seq").add_component<Sequencer>();
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    seq.start_routine(seq.Scaled(1));
    EXPECT_EQ(seq.journal, (std::vector<std::string>{"begin"}));
}

// At scale zero a full real second passes the 0.5 s real wait, while the scaled wait has not
// moved. Back at scale one, 0.49 s is still short of 0.5 and a further 0.02 s brings it to 0.51,
// past the mark.
TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsRunOn) {
    seq.start_routine(seq.Scaled(0.5));
    seq.start_routine(seq.Real(0.5));
    world.set_time_scale(0);
    world.step_seconds(1);
    EXPECT_EQ(seq.journal, (std::vector<std::string>{"begin", "real"}));
    world.set_time_scale(1);
    world.step_seconds(0.49);
    EXPECT_EQ(seq.journal.size(), 2u);
    world.step_seconds(0.02);
    EXPECT_EQ(seq.journal.back(), "scaled");
}

TEST_F(RoutineTest, NextFrameAndZeroSecondWaitsResumeInTheFollowingFrames) {
    // Brings the frame count to 1 before the start, so the entry written at once reads frame1.
    world.step();
    seq.start_routine(seq.Frames());
    world.step(3);
    EXPECT_EQ(seq.journal, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

// Starts Frames() from one of its own hooks, once.
class HookStarter : public Sequencer {
    TOLVANEER_COMPONENT(HookStarter)
public:
    std::string hook;
    void start() override { begin_in("start"); }
    void update() override { begin_in("update"); }
    void late_update() override { begin_in("late_update"); }

private:
    // Starts the routine from inside the hook named by the test, so its first entry is written
    // during that hook. The flag matters for update and late_update, which run again in each later
    // frame and would otherwise start it anew.
    void begin_in(const char* here) {
        if (hook == here && !begun_) start_routine(Frames());
        begun_ |= hook == here;
    }
    bool begun_ = false;
};

TOLVANEER_DESCRIBE(HookStarter, "HookStarter") {}

// The same journal is expected for all three hooks: wherever in a frame a wait begins, it does not
// end in that frame. Four steps leave one frame more than the three entries need, so a surplus
// entry would show.
TEST(RoutineHooks, WaitsBegunInsideAFrameResumeInTheNextOne) {
    for (const char* hook : {"start", "update", "late_update"}) {
        TestWorld world;
        auto& starter = world.create_object("starter").add_component<HookStarter>();
        // Set after the component is added but before the first step, which is early enough even
        // for start().
        starter.hook = hook;
        world.step(4);
        EXPECT_EQ(starter.journal, (std::vector<std::string>{"frame1", "frame2", "frame3"})) << hook;
    }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    seq.start_routine(seq.LateProbe());
    world.step(2);
    EXPECT_EQ(seq.journal, (std::vector<std::string>{"end-after-late"}));
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingTheComponentDoesNot) {
    seq.start_routine(seq.Loop());
    seq.set_enabled(false);
    // Just past the one-second wait, so one tick is due although the component is disabled.
    world.step_seconds(1.01);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "tick"), 1);
    seq.game_object().set_active(false);
    // Reactivating does not bring the routine back. Had it survived, the next two seconds would
    // have added ticks to the one already counted.
    seq.game_object().set_active(true);
    world.step_seconds(2);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "tick"), 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    seq.start_routine(seq.SelfOff());
    world.step(3);
    EXPECT_EQ(seq.journal, (std::vector<std::string>{"after-off"}));
    // The journal alone could not tell an ended routine from one that is still suspended, so the
    // count is checked too.
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StartAndStopByName) {
    EXPECT_TRUE(seq.start_routine("Loop"));
    // Arguments for a start by name travel as an array of Value; 0.5 becomes the seconds of
    // Scaled.
    const platform::Value args[] = {0.5};
    EXPECT_TRUE(seq.start_routine("Scaled", args));
    EXPECT_FALSE(seq.start_routine("Missing"));
    EXPECT_TRUE(world.log().contains("no routine named \"Missing\""));
    seq.stop_routine("Loop");
    // Long enough for one tick of Loop and for the 0.5 s wait of Scaled, so the missing tick is
    // due to the stop alone.
    world.step_seconds(1.5);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "tick"), 0);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "scaled"), 1);
}

TEST_F(RoutineTest, StartedByMemberARoutineCarriesTheNameItsTypeDescribes) {
    EXPECT_TRUE(seq.start_routine(&Sequencer::Loop));
    EXPECT_TRUE(seq.start_routine(&Sequencer::Scaled, 0.5));
    seq.stop_routine("Loop");  // the name a scene would use reaches the typed start
    world.step_seconds(1.5);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "tick"), 0);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "scaled"), 1);

    EXPECT_TRUE(seq.start_routine(&Sequencer::Loop));
    // Stopping accepts the member pointer as well as the name.
    seq.stop_routine(&Sequencer::Loop);
    world.step_seconds(1.5);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "tick"), 0);

    // A member the type does not describe has no name to go by: it starts nothing.
    EXPECT_FALSE(seq.start_routine(&Sequencer::Real, 1.0));
    EXPECT_TRUE(world.log().contains("routines: [Sequencer] a routine started by member is not described"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    seq.start_routine(seq.Loop());
    seq.game_object().destroy();
    // The count is read after a step, so the test does not demand that the routine be gone the
    // moment destroy() returns.
    world.step();
    EXPECT_EQ(world.routines().count(), 0u);
}

// At 0.9 s the call is still pending; 0.2 s more makes 1.1 and it has run once. The second call is
// cancelled before its second is up, so two further seconds leave the count at one.
TEST_F(RoutineTest, InvokeCallsByNameAfterScaledSecondsAndCanBeCancelled) {
    seq.invoke("Ping", 1);
    world.step_seconds(0.9);
    EXPECT_TRUE(seq.is_invoking("Ping"));
    world.step_seconds(0.2);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "ping"), 1);
    seq.invoke("Ping", 1);
    seq.cancel_invoke("Ping");
    world.step_seconds(2);
    EXPECT_EQ(std::count(seq.journal.begin(), seq.journal.end(), "ping"), 1);
    seq.invoke("Nope", 1);
    EXPECT_TRUE(world.log().contains("no operation \"Nope\""));
}

}  // namespace
