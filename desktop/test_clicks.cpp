/*
 * Parses scripted clicks into a list and turns them into left-button events in SDL's queue. What
 * was sent is not remembered: events are picked by comparing frame numbers, so push_test_clicks
 * must run once for each number; a skipped one loses its events.
 */
#include "desktop/test_clicks.h"

#include <charconv>

#include <SDL.h>

namespace desktop {

namespace {

constexpr uint64_t kHoldFrames = 2;

void push(bool down, const TestClick& c, uint32_t window_id) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_id;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = c.x;
    e.button.y = c.y;
    SDL_PushEvent(&e);
}

// The whole field must be a number, so "12a" and an empty field fail; from "3:100:200" it reads 3
// and leaves "100:200".
template <class T>
bool read_number(std::string_view& s, T& out, bool last) {
    const std::size_t end = last ? s.size() : s.find(':');
    if (end == std::string_view::npos) return false;
    const auto r = std::from_chars(s.data(), s.data() + end, out);
    if (r.ec != std::errc() || r.ptr != s.data() + end) return false;
    s.remove_prefix(last ? end : end + 1);
    return true;
}

}  // namespace

std::string parse_test_clicks(std::string_view text, std::vector<TestClick>& out) {
    out.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // The comma goes too, so one at the very end of the text is accepted.
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        TestClick c{};
        if (!read_number(item, c.frame, false) || !read_number(item, c.x, false) || !read_number(item, c.y, true) ||
            c.frame < 1) {
            out.clear();
            return "expected frame:x:y items separated by commas, frames counted from 1";
        }
        out.push_back(c);
    }
    return {};
}

void push_test_clicks(const std::vector<TestClick>& clicks, uint64_t frame, uint32_t window_id) {
    for (const TestClick& c : clicks) {
        if (c.frame == frame) push(true, c, window_id);
        // A click for frame 5 goes down at 5 and up at 7.
        if (c.frame + kHoldFrames == frame) push(false, c, window_id);
    }
}

}  // namespace desktop
