/*
 * Appends each address or screenshot request to a list before judging it, then settles that
 * entry's outcome from the checks and from what the installed opener or capture returns. Refusals
 * and failures are also logged and return false. With no opener or capture the entry keeps its
 * initial Recorded outcome and the call counts as a success. to_json() writes out both lists with
 * the network and quit flags.
 */
#include "platform/services/device_service.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace platform {

std::string_view device_outcome_name(DeviceOutcome outcome) {
    switch (outcome) {
        case DeviceOutcome::Done:
            return "done";
        case DeviceOutcome::Recorded:
            return "recorded";
        case DeviceOutcome::Refused:
            return "refused";
        case DeviceOutcome::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

DeviceService::DeviceService(DeviceConfig config, Log& log, RealClock clock, UrlOpener opener)
    : data_dir_(std::move(config.data_dir)),
      log_(log),
      clock_(std::move(clock)),
      opener_(std::move(opener)),
      network_reachable_(config.network_reachable) {}

bool DeviceService::open_url(std::string_view url) {
    // The reference holds only while nothing else is appended to url_requests_, so an opener must
    // not call open_url() itself.
    UrlRequest& request =
        url_requests_.emplace_back(UrlRequest{clock_(), std::string(url), DeviceOutcome::Recorded});
    if (!is_web_address(url)) {
        request.outcome = DeviceOutcome::Refused;
        log_.error(fmt::format(
            "device: [{}] refused to open: only http and https addresses are opened", url));
        return false;
    }
    if (!opener_) return true;
    const std::string error = opener_(request.url);
    if (!error.empty()) {
        request.outcome = DeviceOutcome::Failed;
        log_.error(fmt::format("device: [{}] could not be opened: {}", url, error));
        return false;
    }
    request.outcome = DeviceOutcome::Done;
    return true;
}

bool DeviceService::is_file_name(std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..", while "shot.png"
    // passes. The loop compares bytes as unsigned because where char is signed the bytes of
    // non-ASCII UTF-8 text are negative and would count as control characters.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool DeviceService::save_screenshot(std::string_view filename, int scale) {
    ScreenshotRequest& request = screenshot_requests_.emplace_back();
    request.time = clock_();
    request.filename = filename;
    request.scale = scale;
    if (!is_file_name(filename) || scale < 1) {
        request.outcome = DeviceOutcome::Refused;
        log_.error(
            fmt::format("device: [{}] refused screenshot: needs a plain file name and a scale of "
                        "at least 1, got scale {}",
                        filename, scale));
        return false;
    }
    // Set before the capture is looked for, so a request that is only recorded still shows where
    // its file would go.
    request.path = screenshot_dir() / request.filename;
    if (!capture_) return true;
    std::error_code ec;
    std::filesystem::create_directories(screenshot_dir(), ec);
    // A folder that cannot be created becomes the error and the capture is not called; a folder
    // that already exists is no error.
    const std::string error = ec ? ec.message() : capture_(request.path, scale);
    if (!error.empty()) {
        request.outcome = DeviceOutcome::Failed;
        log_.error(fmt::format("device: [{}] screenshot failed: {}", request.path.string(), error));
        return false;
    }
    request.outcome = DeviceOutcome::Done;
    return true;
}

nlohmann::ordered_json DeviceService::to_json() const {
    nlohmann::ordered_json j;
    // Created as an array up front so that an empty list is written as [] and not as null.
    j["urls"] = nlohmann::ordered_json::array();
    for (const auto& r : url_requests_)
        j["urls"].push_back(
            {{"time", r.time}, {"url", r.url}, {"outcome", device_outcome_name(r.outcome)}});
    j["screenshots"] = nlohmann::ordered_json::array();
    for (const auto& r : screenshot_requests_)
        j["screenshots"].push_back({{"time", r.time},
                                    {"filename", r.filename},
                                    {"path", r.path.string()},
                                    {"scale", r.scale},
                                    {"outcome", device_outcome_name(r.outcome)}});
    j["network_reachable"] = network_reachable_;
    j["quit_requested"] = quit_requested_;
    return j;
}

}  // namespace platform
