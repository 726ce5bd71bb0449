/*
 * Reads a daily reward from its authored JSON object and formats one as text.
 */
#include "menu/reward.h"

namespace platform {

void FieldTraits<game::Reward>::read(game::Reward& v, const nlohmann::json& j, FieldReader& r) {
    detail::expect(j.is_object(), "a reward {\"unit\": ..., \"reward\": ..., \"sprite\": ...}");
    // Parsing fills a local copy, so a bad or unknown key throws before v changes. An omitted key
    // keeps its default: {"unit": "Coins"} alone gives amount 0 and an empty sprite.
    game::Reward out;
    for (const auto& [key, value] : j.items()) {
        if (key == "unit")
            FieldTraits<std::string>::read(out.unit, value, r);
        else if (key == "reward")
            FieldTraits<int>::read(out.reward, value, r);
        else if (key == "sprite")
            FieldTraits<std::string>::read(out.sprite, value, r);
        else
            throw FieldError{"a reward field \"unit\", \"reward\" or \"sprite\", not \"" + key +
                             "\""};
    }
    v = std::move(out);
}

std::string FieldTraits<game::Reward>::text(const game::Reward& v) {
    return "{" + v.unit + ", " + to_text(v.reward) + ", " + v.sprite + "}";
}

}  // namespace platform
