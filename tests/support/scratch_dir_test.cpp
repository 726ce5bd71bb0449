// Scratch folders: each one is the caller's alone, even when the same test makes several or runs in
// several processes at once, and it goes with everything in it when the caller is done.
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScratchDir, TwoOfOneTestAreTwoFoldersThatLeaveEachOthersFilesAlone) {
    const ScratchDir first;
    std::ofstream(first.path() / "prefs.sqlite") << "first";
    const ScratchDir second;
    std::ofstream(second.path() / "prefs.sqlite") << "second";
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(read_text(first.path() / "prefs.sqlite"), "first");
    EXPECT_EQ(read_text(second.path() / "prefs.sqlite"), "second");
}

TEST(ScratchDir, StartsEmptyAndGoesWithEverythingInIt) {
    fs::path kept;
    {
        const ScratchDir scratch;
        kept = scratch.path();
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        fs::create_directories(kept / "data" / "saves");
        std::ofstream(kept / "data" / "saves" / "slot1") << "progress";
    }
    EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
