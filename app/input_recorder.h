#pragma once
// Writes down what the player does as an input script in the runner's own format, so a play in
// the window (or a scripted run) can be replayed with --script: taps and held presses by object
// path, keys with how long they were held, axes as each change, swipes, the interstitial closed,
// focus lost and back. Each step is timed by "at", the run's real time when the input reached the
// game, which on replay runs it before the same frame of a headless run and at the same moment of
// a window one.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input_journal.h"

namespace app {

class InputRecorder final : public platform::InputJournal {
public:
    // `now` is the run's real time in seconds.
    explicit InputRecorder(std::function<double()> now) : now_(std::move(now)) {}

    void tapped(std::string_view path) override;
    void held(std::string_view path, bool down) override;
    void key(platform::Key key, bool down) override;
    void axis(std::string_view name, float value) override;
    void swiped(std::string_view direction) override;
    void interstitial_closed() override;
    void focus(bool focused) override;
    // The player ended the game (closed the window): the replay ends there too.
    void quit();

    // The script so far, steps in time order; presses still held have no "for".
    nlohmann::ordered_json script() const;
    // Writes the script, one step a line. Empty on success, else the message naming the file.
    std::string write(const std::filesystem::path& file) const;

private:
    struct Press {
        std::string kind;    // "hold" or "key"
        std::string target;  // path or key name
        double at;
        std::size_t step;  // its entry in steps_, which gets the "for" on release
    };

    std::size_t add(nlohmann::ordered_json step);
    void press(std::string kind, std::string target);
    void release(std::string_view kind, std::string_view target);

    std::function<double()> now_;
    std::vector<nlohmann::ordered_json> steps_;
    std::vector<Press> pressed_;
};

}  // namespace app
