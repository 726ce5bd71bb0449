// The installed game: `cmake --install` into a fresh prefix gives a binary that starts from any
// folder on the assets installed beside it (model files too), a desktop entry that validates,
// icons of the sizes a desktop asks for, and a manual page that documents every option of --help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using app_testing::BinaryRun;
using app_testing::run_command;
using ::testing::HasSubstr;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header chunk; zero when the file is no PNG.
std::pair<uint32_t, uint32_t> png_size(const fs::path& file) {
    const std::string bytes = read_text(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto be32 = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// A program by name, looked up on PATH as a shell would; empty when there is none.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / name))
            return (fs::path(dir) / name).string();
    return name;
}

class InstalledGame : public app_testing::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        prefix_ = dir_ / "prefix";
        const BinaryRun install = run_command(
            {TOLVANEER_CMAKE, "--install", TOLVANEER_BUILD_DIR, "--prefix", prefix_.string()});
        ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
        fs::create_directories(dir_ / "elsewhere");
    }

    // The installed binary, started from a folder that holds nothing of the game.
    BinaryRun run_installed(std::vector<std::string> args) const {
        std::vector<std::string> argv{on_path("env"), "-C", (dir_ / "elsewhere").string(),
                                      (prefix_ / "bin/tolvaneer").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_command(argv);
    }

    fs::path prefix_;
};

TEST_F(InstalledGame, StartsFromAnotherFolderOnTheInstalledAssets) {
    const fs::path report = dir_ / "r.json";
    const BinaryRun run = run_installed({"--headless", "--frames", "60", "--data-dir",
                                         (dir_ / "data").string(), "--report", report.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const nlohmann::json r = nlohmann::json::parse(read_text(report));
    EXPECT_EQ(r["scene"]["index"], 0);
    EXPECT_EQ(r["frames"], 60);

    // Without its installed splash the same binary cannot start: it reads the installed folder,
    // not the source tree it was built from.
    fs::remove(prefix_ / "share/tolvaneer/scenes" /
               (r["scene"]["name"].get<std::string>() + ".json"));
    const BinaryRun broken =
        run_installed({"--headless", "--frames", "60", "--data-dir", (dir_ / "data").string()});
    EXPECT_EQ(broken.exit_code, 2) << broken.err;
}

TEST_F(InstalledGame, ModelFilesAreInstalledWithTheScenesThatPlaceThem) {
    // Level 5's water tower is a glTF file: the level loads from the installed assets, and stops
    // with a message without that file.
    const std::vector<std::string> level{"--headless", "--scene", "5", "--frames", "30",
                                         "--data-dir", (dir_ / "data").string()};
    const BinaryRun run = run_installed(level);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_TRUE(fs::remove(prefix_ / "share/tolvaneer/models/water_tower.glb"));
    const BinaryRun broken = run_installed(level);
    EXPECT_EQ(broken.exit_code, 2);
    EXPECT_THAT(broken.err, HasSubstr("models/water_tower.glb")) << broken.err;
}

TEST_F(InstalledGame, DesktopEntryValidatesAndNamesTheBinaryAndIcon) {
    const fs::path entry = prefix_ / "share/applications/tolvaneer.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const BinaryRun check = run_command({on_path("desktop-file-validate"), entry.string()});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "") << "no warnings either";
    const std::string text = read_text(entry);
    EXPECT_THAT(text, HasSubstr("\nExec=tolvaneer\n"));
    EXPECT_THAT(text, HasSubstr("\nIcon=tolvaneer\n"));
    EXPECT_THAT(text, HasSubstr("Categories=Game;"));
}

TEST_F(InstalledGame, IconsAreSquarePngsOfEachSize) {
    for (const uint32_t size : {64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        const fs::path icon = prefix_ / "share/icons/hicolor" /
                              (std::to_string(size) + "x" + std::to_string(size)) /
                              "apps/tolvaneer.png";
        EXPECT_EQ(png_size(icon), std::make_pair(size, size));
    }
}

TEST_F(InstalledGame, ManualPageDocumentsEveryOption) {
    std::string manual = read_text(prefix_ / "share/man/man6/tolvaneer.6");
    ASSERT_FALSE(manual.empty());
    manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    const BinaryRun help = run_installed({"--help"});
    ASSERT_EQ(help.exit_code, 0);
    const std::regex option(R"(--[a-z][a-z-]*)");
    int seen = 0;
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
         it != std::sregex_iterator(); ++it) {
        ++seen;
        EXPECT_THAT(manual, HasSubstr(it->str())) << "the manual page leaves out " << it->str();
    }
    EXPECT_GT(seen, 5) << help.out;
}

}  // namespace
