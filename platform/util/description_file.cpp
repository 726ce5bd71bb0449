#include "platform/util/description_file.h"

namespace platform {

void only_keys(const nlohmann::json& entry, std::initializer_list<const char*> keys) {
    for (const auto& [key, _] : entry.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw EntryFault{"unknown key \"" + key + "\""};
    }
}

}  // namespace platform
