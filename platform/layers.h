#pragma once
// The 32 object layers, their names, and which pairs of them collide. The first few names are
// fixed; a game names the others. Every pair collides until told otherwise.
#include <array>
#include <cstdint>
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

    // Out-of-range layers are ignored, and collide with nothing.
    void set_collision(int a, int b, bool collide);
    void reset_collisions() { collides_.fill(0xffffffffu); }
    bool collide(int a, int b) const {
        return in_range(a) && in_range(b) && ((collides_[static_cast<std::size_t>(a)] >> b) & 1u);
    }
    // The layers `layer` collides with, as a mask.
    uint32_t collision_mask(int layer) const {
        return in_range(layer) ? collides_[static_cast<std::size_t>(layer)] : 0;
    }

private:
    static bool in_range(int layer) { return layer >= 0 && layer < kCount; }

    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> collides_;
};

}  // namespace platform
