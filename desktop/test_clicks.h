#pragma once
// The scripted clicks of TOLVANEER_CLICKS (see window_frontend.h), pushed into SDL's event queue
// so they reach the game exactly as a player's mouse does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct TestClick {
    uint64_t frame;
    int x, y;
};

// Empty on success, else what is wrong with the text; `out` is left empty then.
std::string parse_test_clicks(std::string_view text, std::vector<TestClick>& out);
// Pushes the presses due before `frame` and the releases two frames after them.
void push_test_clicks(const std::vector<TestClick>& clicks, uint64_t frame, uint32_t window_id);

}  // namespace desktop
