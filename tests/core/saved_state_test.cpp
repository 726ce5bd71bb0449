// Keys built from numbers and the level numbers that scene names stand for.
#include <gtest/gtest.h>

#include <optional>

#include "core/saved_state.h"
#include "tests/support/named_case.h"

namespace {

// Key strings are compared letter for letter, down to the small "c" of "completed" and the capital
// "C" of "Cars", because values saved under one spelling are not found under another.
TEST(SavedStateKeys, NumberedKeysJoinTheWordAndThePlainNumber) {
    EXPECT_EQ(game::keys::completed(3), "completed3");
    EXPECT_EQ(game::keys::completed(12), "completed12");
    EXPECT_EQ(game::keys::cars(0), "Cars0");
    EXPECT_EQ(game::scenes::level(7), "7");
}

struct SceneNameCase : testing_support::NamedCase {
    std::optional<int> number;
};

class LevelNumber : public ::testing::TestWithParam<SceneNameCase> {};

// Leading zeros are accepted, so "007" gives 7, but a sign, a space or a trailing letter gives no
// number, where a plain atoi would read 3 from "3a". The largest name accepted is 2147483646,
// whose successor 2147483647 still fits an int.
TEST_P(LevelNumber, OnlyPlainDecimalNamesAreLevels) { EXPECT_EQ(game::scenes::level_number(GetParam().name), GetParam().number); }

INSTANTIATE_TEST_SUITE_P(Names, LevelNumber,
                         ::testing::Values(SceneNameCase{"1", 1}, SceneNameCase{"12", 12}, SceneNameCase{"007", 7},
                                           SceneNameCase{"0", 0}, SceneNameCase{"", std::nullopt},
                                           SceneNameCase{"NewMainMenu", std::nullopt},
                                           SceneNameCase{"Stunt1", std::nullopt}, SceneNameCase{"3a", std::nullopt},
                                           SceneNameCase{" 3", std::nullopt}, SceneNameCase{"-3", std::nullopt},
                                           SceneNameCase{"+3", std::nullopt},
                                           SceneNameCase{"2147483646", 2147483646},
                                           SceneNameCase{"2147483647", std::nullopt},  // no level after it
                                           SceneNameCase{"99999999999", std::nullopt}));

}  // namespace
