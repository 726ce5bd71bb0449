#pragma once
// A case of a parameterised test that has a name. The name is what gtest prints for the case and,
// with `testing_support::case_name` as the last argument of INSTANTIATE_TEST_SUITE_P, what the
// test's own name ends in, so a failing case says which one it is. A case derives from NamedCase
// and its initialiser starts with the name: {"PushedOut", ...}.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testing_support {

struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
inline constexpr CaseName case_name;

}  // namespace testing_support
