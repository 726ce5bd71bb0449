// A world given no data folder makes one of its own, new and empty, and removes it when it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/world.h"

namespace {

namespace fs = std::filesystem;

// A process killed before it removed its folder leaves it behind, saved settings and all; a later
// process may be given the same id. The folders such a process would have named next are planted,
// each with a saved coin count, and a new world must read none of them.
TEST(TempDataDir, IsNewAndEmptyEvenBesideLeftoversAndGoesWithItsWorld) {
    fs::path first;
    {
        platform::World world;
        first = world.config().data_dir;
        EXPECT_TRUE(fs::is_directory(first));
    }
    EXPECT_FALSE(fs::exists(first));

    const std::string name = first.filename().string();
    std::vector<fs::path> planted;
    if (const auto dash = name.rfind('-'); dash != std::string::npos) {
        int next = 0;
        try {
            next = std::stoi(name.substr(dash + 1));
        } catch (const std::exception&) {
            next = -1;
        }
        for (int i = 1; next >= 0 && i <= 3; ++i) {
            fs::path leftover = first.parent_path() /
                                (name.substr(0, dash + 1) + std::to_string(next + i));
            fs::create_directories(leftover);
            platform::Log log;
            platform::Preferences prefs(leftover, log);
            prefs.set_int("Coins", 999);
            prefs.commit();
            planted.push_back(leftover);
        }
    }
    fs::path second;
    {
        platform::World world;
        second = world.config().data_dir;
        EXPECT_NE(second, first);
        EXPECT_TRUE(fs::is_empty(second));
        EXPECT_EQ(world.prefs().get_int("Coins", 0), 0);
    }
    EXPECT_FALSE(fs::exists(second));
    for (const fs::path& p : planted) fs::remove_all(p);
}

}  // namespace
