#pragma once
// A fresh folder of its own, removed afterwards. Its name starts with the running test's name, for
// a person looking in the temporary folder, and ends with letters mkdtemp picks so that no other
// folder ever has it: not another of the same test, not the same test run at once by another
// process, another build or another checkout.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class ScratchDir {
  public:
    ScratchDir() {
        std::string name = "tolvaneer-";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names hold slashes
        if (name.size() > kLongestName) name.resize(kLongestName);  // a file name holds 255 bytes
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    static constexpr std::size_t kLongestName = 200;
    std::filesystem::path path_;
};

}  // namespace testing_support
