// Every test starts from the game's declared process-wide statics (the tutorial flag, the level
// picked in the menu, the single instances of the ad facade and the menu, ...), whatever ran
// before it in the same process and whichever fixture it uses.
#include <gtest/gtest.h>

#include "platform/game_statics.h"

namespace testing_support {
namespace {

class FreshGameStatics : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { platform::reset_game_statics(); }
};

// gtest owns the listener from here on.
[[maybe_unused]] const bool kFreshGameStatics =
    (testing::UnitTest::GetInstance()->listeners().Append(new FreshGameStatics), true);

}  // namespace
}  // namespace testing_support
