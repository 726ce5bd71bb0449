/*
 * Checks a queue of toasts on a hand-set clock. show() adds a toast or refuses it, and pump()
 * counts down the one in front and moves on when its time is up. The request list keeps refused
 * toasts as well, so it can be longer than the queue ever was.
 */
#include "platform/services/toast_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

using platform::ToastService;

class ToastTest : public ::testing::Test {
  protected:
    void at(double t) {
        now = t;
        toasts.pump();
    }

    platform::Log log;
    double now = 0;
    ToastService toasts{log, [this] { return now; }};
};

TEST_F(ToastTest, ToastsShowOneAfterAnotherCountingDownInRealTime) {
    toasts.show("No Video is Availble, Please Try Later.");
    toasts.show("second", 3);
    ASSERT_NE(toasts.showing(), nullptr);
    EXPECT_EQ(toasts.showing()->text, "No Video is Availble, Please Try Later.");
    EXPECT_DOUBLE_EQ(toasts.showing()->seconds_left, ToastService::kShortSeconds);
    at(1);
    EXPECT_DOUBLE_EQ(toasts.showing()->seconds_left, 1);
    EXPECT_DOUBLE_EQ(toasts.queue().back().seconds_left, 3);  // waits its turn
    // The first toast ended at 2, between two pumps. The half second left over is charged to the
    // second toast, 3 - 0.5 = 2.5, so it ends at exactly 5.
    at(2.5);
    EXPECT_EQ(toasts.showing()->text, "second");
    EXPECT_DOUBLE_EQ(toasts.showing()->seconds_left, 2.5);
    at(5);
    EXPECT_EQ(toasts.showing(), nullptr);
    EXPECT_EQ(toasts.requests().size(), 2u);
}

TEST_F(ToastTest, AToastAfterAQuietSpellGetsItsWholeTime) {
    at(1);
    now = 10;  // no pump since 1 s
    toasts.show("late");
    // Counts 1 second since show() at 10. Counting the 10 seconds since the last pump would have
    // ended the toast at once.
    at(11);
    ASSERT_NE(toasts.showing(), nullptr);
    EXPECT_DOUBLE_EQ(toasts.showing()->seconds_left, 1);
}

TEST_F(ToastTest, EmptyTextOrABadDurationIsRefusedButRecorded) {
    // NaN compares false with everything and infinity is positive, so a plain check for zero or
    // less would let both through.
    const double bad_seconds[] = {0, -1, std::nan(""), std::numeric_limits<double>::infinity()};
    for (double s : bad_seconds) toasts.show("text", s);
    toasts.show("", 2);
    EXPECT_TRUE(toasts.queue().empty());
    EXPECT_EQ(toasts.requests().size(), 5u);
    EXPECT_EQ(log.lines(platform::LogLevel::Error).size(), 5u);
    EXPECT_EQ(log.lines(platform::LogLevel::Error).back(),
              "toast: [] refused: needs text and a positive duration, got 2 s");
}

TEST_F(ToastTest, RequestsAreReportedAsJson) {
    now = 0.5;
    toasts.show("hello", 2);
    EXPECT_EQ(toasts.to_json().dump(), R"([{"time":0.5,"text":"hello","seconds":2.0}])");
}

}  // namespace
