#pragma once
// The 32 object layers and their names. The first few are fixed; a game names the others.
#include <array>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int kCount = 32;
    Layers();

    // -1 when no layer has that name.
    int name_to_layer(std::string_view name) const;
    const std::string& layer_to_name(int layer) const;
    // Returns false when the index is out of range.
    bool define(int layer, std::string name);
    // A mask of the named layers; unknown names add nothing.
    uint32_t mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace platform
