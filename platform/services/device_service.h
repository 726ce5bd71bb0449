#pragma once
// The device as the game sees it: opening web addresses, quitting, network reachability and
// screenshots. Headless runs and tests record every request without touching the desktop; the
// desktop frontend installs the real URL opener and the screen capture.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/services/real_clock.h"
#include "platform/services/url_opener.h"

namespace platform {

struct DeviceConfig {
    std::filesystem::path data_dir;  // screenshots go to its "screenshots" folder
    bool network_reachable = true;
};

enum class DeviceOutcome {
    Done,      // handed to the opener or the capture
    Recorded,  // no opener or capture installed: recorded only
    Refused,   // bad address or file name
    Failed,    // the opener or the capture reported an error
};

std::string_view device_outcome_name(
    DeviceOutcome outcome);  // "done", "recorded", "refused", "failed"

struct UrlRequest {
    double time = 0;  // real seconds
    std::string url;
    DeviceOutcome outcome = DeviceOutcome::Recorded;
};

struct ScreenshotRequest {
    double time = 0;
    std::string filename;
    std::filesystem::path path;  // empty when refused
    int scale = 1;
    DeviceOutcome outcome = DeviceOutcome::Recorded;
};

// Writes the screen to `path` at `scale` times its size; returns an empty string on success,
// else the reason it failed.
using ScreenshotCapture = std::function<std::string(const std::filesystem::path& path, int scale)>;

class DeviceService {
  public:
    // Without an opener, addresses are recorded only.
    DeviceService(DeviceConfig config, Log& log, RealClock clock, UrlOpener opener = {});

    // Opens an http or https address; anything else is refused with an error. Returns whether it
    // was handed on (or recorded, without an opener).
    bool open_url(std::string_view url);
    void set_url_opener(UrlOpener opener) { opener_ = std::move(opener); }

    // Ends the application: the frame loop reads the flag and stops after the frame.
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    bool network_reachable() const { return network_reachable_; }
    void set_network_reachable(bool reachable) { network_reachable_ = reachable; }

    // Saves the screen as `filename` in the screenshots folder. The name must be a plain file
    // name; scale is at least 1.
    bool save_screenshot(std::string_view filename, int scale = 1);
    void set_screenshot_capture(ScreenshotCapture capture) { capture_ = std::move(capture); }
    std::filesystem::path screenshot_dir() const { return data_dir_ / "screenshots"; }

    // A file name on its own: not empty, no folder separators, no "..", no control characters.
    static bool is_file_name(std::string_view name);

    const std::vector<UrlRequest>& url_requests() const { return url_requests_; }
    const std::vector<ScreenshotRequest>& screenshot_requests() const {
        return screenshot_requests_;
    }
    nlohmann::ordered_json to_json() const;

  private:
    std::filesystem::path data_dir_;
    Log& log_;
    RealClock clock_;
    UrlOpener opener_;
    ScreenshotCapture capture_;
    bool network_reachable_;
    bool quit_requested_ = false;
    std::vector<UrlRequest> url_requests_;
    std::vector<ScreenshotRequest> screenshot_requests_;
};

}  // namespace platform
