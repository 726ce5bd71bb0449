#pragma once
// A sound asset as components hold it: its name in assets/sounds/sounds.json. The clip's length
// and its synthesis description live in the AudioClips registry, so a clip is cheap to copy and
// scenes author it by name ("clip": "click").
#include <string>
#include <utility>

#include "platform/field_traits.h"

namespace platform {

struct AudioClip {
    std::string name;  // empty: no clip

    AudioClip() = default;
    explicit AudioClip(std::string n) : name(std::move(n)) {}
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldTraits<AudioClip> {
    static std::string kind() { return "audio clip"; }
    static void read(AudioClip& v, const nlohmann::json& j, FieldReader&) {
        if (j.is_null()) {
            v = {};
            return;
        }
        detail::expect(j.is_string(), "the name of a sound in sounds/sounds.json, or null");
        v = AudioClip(j.get<std::string>());
    }
    static void remap(AudioClip&, const RefRemap&) {}
    static std::string text(const AudioClip& v) { return v.empty() ? "none" : v.name; }
};

}  // namespace platform
