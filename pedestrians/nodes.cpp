/*
 * Draws a walker's next node in two passes: one counts the live links, the other steps to the
 * drawn one.
 */
#include "pedestrians/nodes.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/util/random.h"

namespace game {

TOLVANEER_DESCRIBE(Nodes, "Nodes") { d.field("connect_Nodes", &Nodes::connect_Nodes); }

platform::GameObject* Nodes::random_link(platform::Random& random) const {
    int live = 0;
    for (const auto& node : connect_Nodes)
        if (node) ++live;
    if (live == 0) return nullptr;
    // With three live links pick is 0 to 2, and 1 takes the second.
    int pick = random.range(0, live);
    for (const auto& node : connect_Nodes)
        if (node && pick-- == 0) return node.get();
    return nullptr;
}

}  // namespace game
