/*
 * Keeps the layer names and a collision matrix with one 32-bit row per layer, where bit b of row a
 * says whether a and b collide. Both halves of the matrix are written together, so either row
 * answers for the pair.
 */
#include "platform/layers.h"

#include <algorithm>

namespace platform {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    reset_collisions();
}

int Layers::name_to_layer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& Layers::layer_to_name(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[static_cast<std::size_t>(layer)] : none;
}

bool Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // "Water" and "UI" are layers 4 and 5, giving 16 + 32 = 48.
    for (auto n : names)
        if (int l = name_to_layer(n); l >= 0) m |= 1u << l;
    return m;
}

void Layers::set_collision(int a, int b, bool collide) {
    if (!in_range(a) || !in_range(b)) return;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (collide) {
        collides_[ua] |= 1u << b;
        collides_[ub] |= 1u << a;
    } else {
        collides_[ua] &= ~(1u << b);
        collides_[ub] &= ~(1u << a);
    }
}

}  // namespace platform
