#include "platform/audio/sound_description.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/util/description_file.h"
#include "platform/util/number_text.h"

namespace platform {

namespace {

// Serves both directions, name to value in `read_sound` and value to name in `waveform_name`, so a
// new waveform needs an entry here and a larger array size.
constexpr std::array<std::pair<const char*, Waveform>, 5> kWaveforms{
    {{"sine", Waveform::Sine},
     {"square", Waveform::Square},
     {"triangle", Waveform::Triangle},
     {"sawtooth", Waveform::Sawtooth},
     {"noise", Waveform::Noise}}};

using Fault = EntryFault;

float number(const nlohmann::json& o, const char* key, float min, float max, float fallback,
             bool required) {
    if (!o.contains(key)) {
        if (required) throw Fault{std::string("\"") + key + "\" is missing"};
        return fallback;
    }
    const auto& v = o[key];
    if (!v.is_number()) throw Fault{std::string("\"") + key + "\": expected a number"};
    const double d = v.get<double>();
    // Written as a negated "inside the range" so that NaN, which fails both comparisons, is
    // refused as well.
    if (!(d >= min && d <= max))
        throw Fault{std::string("\"") + key + "\": expected a number from " + to_text(min) +
                    " to " + to_text(max)};
    return static_cast<float>(d);
}

SoundDescription read_sound(const std::string& name, const nlohmann::json& o) {
    if (!o.is_object()) throw Fault{"expected an object"};
    only_keys(o, {"waveform", "frequency", "frequencyEnd", "duration", "envelope", "gain", "loop", "notes"});
    SoundDescription s;
    s.name = name;
    if (!o.contains("waveform") || !o["waveform"].is_string())
        throw Fault{"\"waveform\": expected a name"};
    const std::string w = o["waveform"].get<std::string>();
    bool found = false;
    for (const auto& [n, value] : kWaveforms)
        if (w == n) s.waveform = value, found = true;
    if (!found)
        throw Fault{"\"waveform\": expected sine, square, triangle, sawtooth or noise, not \"" + w +
                    "\""};
    s.frequency = number(o, "frequency", 1, 20000, 0, true);
    // The fallback is the start frequency just read, not the struct's 440, so a sound without this
    // key keeps one pitch.
    s.frequency_end = number(o, "frequencyEnd", 1, 20000, s.frequency, false);
    s.duration = number(o, "duration", 0.001f, 60, 0, true);
    s.gain = number(o, "gain", 0, 1, 1, false);
    if (o.contains("loop")) {
        if (!o["loop"].is_boolean()) throw Fault{"\"loop\": expected true or false"};
        s.loop = o["loop"].get<bool>();
    }
    if (o.contains("notes")) {
        const auto& n = o["notes"];
        if (!n.is_array() || n.empty()) throw Fault{"\"notes\": expected a list of semitones (null for a rest)"};
        for (const auto& step : n) {
            if (step.is_null()) {
                s.notes.emplace_back();
                continue;
            }
            // The JSON library counts 3.0 as a float, so a semitone has to be written as 3.
            if (!step.is_number_integer() || step.get<int64_t>() < -48 || step.get<int64_t>() > 48)
                throw Fault{"\"notes\": expected whole semitones from -48 to 48, or null for a rest"};
            s.notes.emplace_back(step.get<int>());
        }
    }
    // Taken only after duration and notes are read, since it depends on both: 1 s with four notes
    // gives 0.25 s, the upper limit for attack, decay and release below.
    const float note = s.note_length();
    if (o.contains("envelope")) {
        const auto& e = o["envelope"];
        if (!e.is_object()) throw Fault{"\"envelope\": expected an object"};
        only_keys(e, {"attack", "decay", "sustain", "release"});
        s.envelope.attack = number(e, "attack", 0, note, s.envelope.attack, false);
        s.envelope.decay = number(e, "decay", 0, note, s.envelope.decay, false);
        s.envelope.sustain = number(e, "sustain", 0, 1, s.envelope.sustain, false);
        s.envelope.release = number(e, "release", 0, note, s.envelope.release, false);
        // Defaults count in the sum: a 0.1 s tone that names only a decay of 0.09 has 0.005 + 0.09
        // + 0.01 = 0.105 and is refused. The small tolerance lets times that exactly fill the note
        // pass despite float rounding.
        if (s.envelope.attack + s.envelope.decay + s.envelope.release > note + 1e-6f)
            throw Fault{s.notes.empty()
                            ? "\"envelope\": attack, decay and release together are longer than the duration"
                            : "\"envelope\": attack, decay and release together are longer than a note"};
    }
    return s;
}

}  // namespace

bool parse_sounds(const nlohmann::json& file, std::vector<SoundDescription>& out,
                  std::string& error) {
    return read_description_file(file, "sounds", "sound", read_sound, out, error);
}

}  // namespace platform
