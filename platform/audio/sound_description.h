#pragma once
// How a sound is made. The repository holds no recorded audio: each clip is a short description
// (assets/sounds/README.md) from which the desktop synthesizes samples when the clip first plays.
// Headless, only the name and duration matter: the duration is the clip's length.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// Seconds, except `sustain`, the level (0..1) held between the decay and the release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
};

struct SoundDescription {
    std::string name;
    Waveform waveform = Waveform::Sine;
    float frequency = 440;      // Hz at the start
    float frequency_end = 440;  // Hz at the end; a slide when it differs from `frequency`
    float duration = 0.1f;      // seconds: the clip's length
    Envelope envelope;
    float gain = 1;  // 0..1
    bool loop =
        false;  // made to repeat seamlessly; whether it repeats is the playing source's choice
    // A tune: the duration split evenly into notes, each this many semitones from `frequency`
    // (a rest when absent), each shaped by the envelope. Empty: one tone over the whole duration.
    std::vector<std::optional<int>> notes;
    float note_length() const { return notes.empty() ? duration : duration / static_cast<float>(notes.size()); }
};

// Reads the whole sounds file ({"sounds": {"name": {...}, ...}}). On a fault returns false with a
// message naming the sound and the key, and leaves `out` untouched.
bool parse_sounds(const nlohmann::json& file, std::vector<SoundDescription>& out,
                  std::string& error);

}  // namespace platform
