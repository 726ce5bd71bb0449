#include "platform/services/device_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/services/url_opener.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::DeviceConfig;
using platform::DeviceOutcome;
using platform::DeviceService;

class DeviceTest : public ::testing::Test {
  protected:
    testing_support::ScratchDir scratch;
    platform::Log log;
    double now = 0;
    std::vector<std::string> opened;
    // Declared last, so the log, the clock value and the list its functions use are built before
    // it and destroyed after it. The opener only notes the address and reports success.
    DeviceService device{DeviceConfig{scratch.path(), true}, log, [this] { return now; },
                         [this](const std::string& url) {
                             opened.push_back(url);
                             return std::string();
                         }};
};

struct UrlCase {
    std::string url;
    bool opens;
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }
};

class DeviceUrl : public DeviceTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(DeviceUrl, OnlyHttpAndHttpsAddressesReachTheOpener) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(device.open_url(c.url), c.opens);
    // The opener must get the address exactly as given, or not be called at all.
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    // A refused address is recorded too, so there is one request in both cases.
    ASSERT_EQ(device.url_requests().size(), 1u);
    EXPECT_EQ(device.url_requests()[0].url, c.url);
    EXPECT_EQ(device.url_requests()[0].outcome,
              c.opens ? DeviceOutcome::Done : DeviceOutcome::Refused);
    const auto errors = log.lines(platform::LogLevel::Error);
    if (c.opens) {
        EXPECT_TRUE(errors.empty());
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "device: [" + c.url +
                                 "] refused to open: only http and https addresses are opened");
    }
}

// The scheme is matched without regard to case and needs "//" and a host after it. Shell
// characters alone do not cause a refusal, as "$(id);x" shows; whitespace does, which is why "$(rm
// -rf ~)" is refused, along with the leading space and the newline.
INSTANTIATE_TEST_SUITE_P(
    DeviceSchemes, DeviceUrl,
    ::testing::Values(
        UrlCase{"http://example.com", true},
        UrlCase{"https://example.com/page?id=Quillon+Works", true},
        UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"https://a/?q=$(rm -rf ~)", false},
        UrlCase{"https://a/?q=$(id);x", true}, UrlCase{"", false}, UrlCase{"http", false},
        UrlCase{"http:", false}, UrlCase{"http:example.com", false},
        UrlCase{"http:/example.com", false}, UrlCase{"http://", false},
        UrlCase{"https:///etc/passwd", false}, UrlCase{"http://?x", false},
        UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
        UrlCase{"-rf", false}, UrlCase{"--help", false}, UrlCase{"ftp://example.com", false},
        UrlCase{"market://details?id=x", false}, UrlCase{"httpx://example.com", false},
        UrlCase{" http://example.com", false}, UrlCase{"http://example.com\nfile:///x", false},
        UrlCase{"http://exa mple.com", false}, UrlCase{"example.com", false}));

TEST_F(DeviceTest, WithoutAnOpenerAddressesAreRecordedOnly) {
    DeviceService headless(DeviceConfig{scratch.path(), true}, log, [this] { return now; });
    // Set after the service was built: requests are stamped with the time at which they are made,
    // so both show 3.0.
    now = 3;
    // Having no opener is not a failure: the call returns true and the outcome says recorded. The
    // address check still applies, as the next call shows.
    EXPECT_TRUE(headless.open_url("https://example.com"));
    EXPECT_FALSE(headless.open_url("file:///etc/passwd"));
    ASSERT_EQ(headless.url_requests().size(), 2u);
    EXPECT_EQ(headless.url_requests()[0].outcome, DeviceOutcome::Recorded);
    EXPECT_EQ(headless.url_requests()[1].outcome, DeviceOutcome::Refused);
    EXPECT_EQ(headless.to_json()["urls"].dump(),
              R"([{"time":3.0,"url":"https://example.com","outcome":"recorded"},)"
              R"({"time":3.0,"url":"file:///etc/passwd","outcome":"refused"}])");
}

TEST_F(DeviceTest, AnOpenerThatFailsIsLoggedAndTheGameGoesOn) {
    // Any text an opener returns is taken as its reason for failing, and it ends up in the log
    // behind the address.
    device.set_url_opener(
        [](const std::string&) { return std::string("xdg-open: No such file or directory"); });
    EXPECT_FALSE(device.open_url("https://example.com"));
    // Failed means the address was accepted but could not be opened; Refused means it never got as
    // far as the opener.
    EXPECT_EQ(device.url_requests().back().outcome, DeviceOutcome::Failed);
    EXPECT_EQ(log.lines(platform::LogLevel::Error),
              std::vector<std::string>{"device: [https://example.com] could not be opened: "
                                       "xdg-open: No such file or directory"});
}

// The spawned opener gets the address as one argument, untouched by any shell.
TEST_F(DeviceTest, SpawnedOpenerPassesTheAddressAsOneArgument) {
    const auto script = scratch.path() / "opener.sh";
    const auto out = scratch.path() / "arg";
    // The script writes its first argument to a temporary file and then renames it. The loop below
    // waits only for the final name to exist, and the rename keeps it from finding a half-written
    // file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \""
                          << out.string() << "\"\n";
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Command substitution, backquotes, quotes, a pipe and a wildcard: a shell that parsed this
    // text would change it, and the comparison at the end would fail.
    const std::string url = "https://example.com/?q=$(id);`id`&x=\"'|*";
    EXPECT_EQ(platform::spawn_url_opener(script.string())(url), "");
    // The child runs on its own; wait for its answer (bounded, not a timing check).
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 1000 × 10 ms, about 10 seconds. If the file never came, nothing is
    // read and the comparison fails.
    std::ifstream in(out);
    const std::string received((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(received, url);
}

// A program that cannot be started is reported by the call itself, with its name in front, so the
// caller does not have to watch the child.
TEST_F(DeviceTest, SpawnedOpenerReportsAMissingProgram) {
    const std::string error =
        platform::spawn_url_opener("tolvaneer-no-such-opener")("https://example.com");
    EXPECT_EQ(error.rfind("tolvaneer-no-such-opener: ", 0), 0u) << error;
}

TEST_F(DeviceTest, QuitAndReachability) {
    EXPECT_FALSE(device.quit_requested());
    device.quit();
    EXPECT_TRUE(device.quit_requested());

    EXPECT_TRUE(device.network_reachable());
    device.set_network_reachable(false);
    EXPECT_FALSE(device.network_reachable());
    // The second config value is the state the network starts in; the setter above changes it
    // later.
    DeviceService offline(DeviceConfig{scratch.path(), false}, log, [this] { return now; });
    EXPECT_FALSE(offline.network_reachable());
}

TEST_F(DeviceTest, ScreenshotNamesMustBePlainFileNames) {
    for (const char* ok : {"Screenshot1.png", "Screenshot12.png", "shot.png"})
        EXPECT_TRUE(DeviceService::is_file_name(ok)) << ok;
    // Both kinds of slash are refused on every platform, as are control characters such as a
    // newline. A name that starts with two dots is refused even without a slash.
    for (const char* bad : {"", ".", "..", "../Screenshot1.png", "a/b.png", "/tmp/x.png",
                            "a\\b.png", "..Screenshot1.png", "a\nb.png"})
        EXPECT_FALSE(DeviceService::is_file_name(bad)) << bad;
}

TEST_F(DeviceTest, ScreenshotGoesToTheCaptureWithItsPathInTheDataFolder) {
    std::vector<std::pair<std::filesystem::path, int>> captured;
    // Without a capture the request still counts as a success, and its full path is worked out and
    // recorded.
    EXPECT_TRUE(device.save_screenshot("Screenshot1.png"));  // no capture yet: recorded only
    device.set_screenshot_capture([&](const std::filesystem::path& path, int scale) {
        captured.emplace_back(path, scale);
        // The capture does not have to create the screenshots folder: it already exists when the
        // call comes.
        EXPECT_TRUE(std::filesystem::is_directory(path.parent_path()));
        return std::string();
    });
    EXPECT_TRUE(device.save_screenshot("Screenshot2.png"));
    EXPECT_FALSE(device.save_screenshot("../Screenshot3.png"));
    // A scale of 0 is refused even though the name is fine. The call above left the scale out and
    // the capture received 1.
    EXPECT_FALSE(device.save_screenshot("Screenshot3.png", 0));

    const auto expected = scratch.path() / "screenshots" / "Screenshot2.png";
    // Of four requests only one reached the capture: the first came before it was set, and the
    // last two were refused.
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].first, expected);
    EXPECT_EQ(captured[0].second, 1);
    const auto& requests = device.screenshot_requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].outcome, DeviceOutcome::Recorded);
    EXPECT_EQ(requests[0].path, scratch.path() / "screenshots" / "Screenshot1.png");
    EXPECT_EQ(requests[1].outcome, DeviceOutcome::Done);
    EXPECT_EQ(requests[2].outcome, DeviceOutcome::Refused);
    // A refused name is never joined to the folder, so no path is recorded for it.
    EXPECT_TRUE(requests[2].path.empty());
    EXPECT_EQ(requests[3].outcome, DeviceOutcome::Refused);
    // One error for each refusal; the request that was only recorded logs none.
    EXPECT_EQ(log.lines(platform::LogLevel::Error).size(), 2u);
}

TEST_F(DeviceTest, AFailedCaptureIsLogged) {
    // As with openers, returned text is a failure and is logged, here behind the full path of the
    // file that was to be written.
    device.set_screenshot_capture(
        [](const std::filesystem::path&, int) { return std::string("no frame yet"); });
    EXPECT_FALSE(device.save_screenshot("Screenshot1.png"));
    EXPECT_EQ(device.screenshot_requests().back().outcome, DeviceOutcome::Failed);
    EXPECT_EQ(log.lines(platform::LogLevel::Error),
              std::vector<std::string>{
                  "device: [" + (scratch.path() / "screenshots" / "Screenshot1.png").string() +
                  "] screenshot failed: no frame yet"});
}

}  // namespace
