#include "core/saved_state.h"

#include "platform/util/number_text.h"

namespace game {

std::string keys::completed(int level) { return "completed" + platform::to_text(level); }
std::string keys::cars(int index) { return "Cars" + platform::to_text(index); }
std::string scenes::level(int number) { return platform::to_text(number); }

}  // namespace game
