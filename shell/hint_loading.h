#pragma once
// One hint on a loading panel: the next of the scene's hints in order, or a random one.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
}

namespace game {

class hintLoading : public platform::Component {
    TOLVANEER_COMPONENT(hintLoading)
public:
    std::vector<std::string> hints;
    platform::Ref<platform::GameObject> hint_text;  // carries the Text that shows the hint
    int hintsIndex = 0;
    bool isLinear = false;  // in order, else at random
    // The scene's way of starting hints: each time the panel is shown, one hint at once and
    // ShowHints for the next.
    bool show_on_enable = false;

    void on_enable() override;

    // Picks a hint and shows it 3 s later; the wait runs on real time while the game is paused.
    platform::Routine ShowHints();

private:
    int next_index();
    void show_hint(int index);
};

}  // namespace game
