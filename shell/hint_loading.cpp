#include "shell/hint_loading.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(hintLoading, "hintLoading") {
    d.field("hints", &hintLoading::hints)
        .field("hint_text", &hintLoading::hint_text)
        .field("hintsIndex", &hintLoading::hintsIndex)
        .field("isLinear", &hintLoading::isLinear)
        .field("show_on_enable", &hintLoading::show_on_enable)
        .routine("ShowHints", &hintLoading::ShowHints);
}

void hintLoading::on_enable() {
    if (!show_on_enable) return;
    // The panel opens with a hint: most loads are over before a 3 s wait would end.
    show_hint(next_index());
    start_routine(&hintLoading::ShowHints);
}

int hintLoading::next_index() {
    const int n = static_cast<int>(hints.size());
    // Stepping on from the end stays past the end, so a large index cannot overflow.
    if (isLinear) return hintsIndex < n ? hintsIndex + 1 : n;
    return world().random().range(0, n);
}

platform::Routine hintLoading::ShowHints() {
    hintsIndex = next_index();
    if (world().time().scale == 0)
        co_await platform::wait_realtime(3);
    else
        co_await platform::wait_seconds(3);
    show_hint(hintsIndex);
}

void hintLoading::show_hint(int index) {
    hintsIndex = index;
    // An index below 0 can only be authored; like one past the end it shows nothing and starts the
    // order again.
    if (index >= 0 && index < static_cast<int>(hints.size())) {
        if (hint_text)
            if (auto* text = hint_text->get_component<platform::Text>()) text->text = hints[index];
    } else {
        hintsIndex = -1;
    }
}

}  // namespace game
