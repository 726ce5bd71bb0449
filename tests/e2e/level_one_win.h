#pragma once
// The steps that win level 1 on the keyboard's axis, for the runs that go on from its complete
// panel: Start, then after the tutorial 2.9 s of throttle into the bay and 2 s of brake; the
// panel shows at about 22 s. A list's inner steps, to be joined with others inside "[...]".

namespace e2e {

inline constexpr const char* kWinLevelOneSteps = R"(
  {"at": 0.5, "tap": "Canvas/StartPanel/StartButton"},
  {"at": 10.5, "hold_axis": "Vertical", "value": 1, "for": 2.9},
  {"at": 13.4, "hold_axis": "Vertical", "value": -1, "for": 2})";

}  // namespace e2e
