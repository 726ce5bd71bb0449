/*
 * Turns sound descriptions into mono float samples and keeps them by clip name. On a miss `get`
 * looks the description up and runs `synthesize`, which walks the samples once, carrying the phase
 * from one to the next and shaping the wave with `envelope`. `follow_releases` drops entries once
 * the world's release count has changed. A pointer from `get` dies with its entry, so the caller
 * has to name the clips still playing in `sounding`.
 */
#include "platform/audio/clip_samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/audio/audio_clips.h"
#include "platform/render/asset_release.h"
#include "platform/world.h"

namespace platform {

namespace {

// The release scales whatever level the earlier stages gave. With attack 0.1, decay 0.1, sustain
// 0.5, release 0.2 and duration 1, t = 0.15 gives 0.75 and t = 0.9 gives 0.5 * 0.5 = 0.25.
float envelope(const Envelope& e, float t, float duration) {
    float level = e.sustain;
    if (t < e.attack)
        level = e.attack > 0 ? t / e.attack : 1;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    const float release_from = duration - e.release;
    if (e.release > 0 && t > release_from) level *= std::max(0.0f, (duration - t) / e.release);
    return level;
}

}  // namespace

std::vector<float> synthesize(const SoundDescription& sound, int rate) {
    const float duration = std::max(sound.duration, 0.0f);
    const auto count = static_cast<std::size_t>(std::lround(duration * static_cast<float>(rate)));
    std::vector<float> out(count);
    // A looping tone holds a whole number of cycles, so its end meets its start.
    float pitch = 1;
    // The slide is linear, so mean frequency times duration counts the cycles: 440 Hz for 0.101 s
    // is 44.44, and a pitch of 0.99 makes it 44. Below one cycle the rounding could give 0 and
    // stop the wave.
    const float cycles = (sound.frequency + sound.frequency_end) / 2 * duration;
    if (sound.loop && sound.notes.empty() && cycles >= 1) pitch = std::round(cycles) / cycles;
    const float note_length = std::max(sound.note_length(), 1e-6f);
    // The fixed seed gives a noise clip the same samples each time it is synthesized.
    std::minstd_rand noise(0x70a1);
    std::uniform_real_distribution<float> draw(-1, 1);
    float held = draw(noise);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float f =
            (sound.frequency + (sound.frequency_end - sound.frequency) * t / duration) * pitch;
        float level = 0;
        if (sound.notes.empty()) {
            level = envelope(sound.envelope, t, duration);
        } else {
            const auto n =
                std::min(static_cast<std::size_t>(t / note_length), sound.notes.size() - 1);
            if (const auto& semitones = sound.notes[n]) {
                f *= std::exp2(static_cast<float>(*semitones) / 12.0f);
                level =
                    envelope(sound.envelope, t - static_cast<float>(n) * note_length, note_length);
            }
        }
        const auto p = static_cast<float>(phase);
        float v = 0;
        switch (sound.waveform) {
            case Waveform::Sine:
                v = std::sin(2 * std::numbers::pi_v<float> * p);
                break;
            case Waveform::Square:
                v = p < 0.5f ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                v = 4 * std::abs(p - 0.5f) - 1;
                break;
            case Waveform::Sawtooth:
                v = 2 * p - 1;
                break;
            case Waveform::Noise:
                v = held;
                break;
        }
        out[i] = v * level * std::clamp(sound.gain, 0.0f, 1.0f);
        // Summing the phase, rather than computing it from t, keeps the wave unbroken while f
        // changes; it runs on through rests too. For noise each wrap draws the next held value, so
        // 1000 Hz at a rate of 48000 holds a value for about 48 samples.
        phase += f / static_cast<float>(rate);
        if (phase >= 1) {
            phase -= std::floor(phase);
            held = draw(noise);
        }
    }
    return out;
}

const std::vector<float>* ClipSamples::get(const AudioClips& clips, std::string_view name) {
    if (const auto it = samples_.find(name); it != samples_.end()) return &it->second;
    const SoundDescription* sound = clips.find(name);
    if (!sound) return nullptr;
    // Map nodes stay put when others are added, so pointers handed out earlier remain valid.
    return &samples_.emplace(std::string(name), synthesize(*sound, rate_)).first->second;
}

bool ClipSamples::follow_releases(const World& world,
                                  const std::unordered_set<std::string>& sounding) {
    const auto* release = world.find_system<AssetRelease>();
    if (!release || release->releases() == releases_seen_) return false;
    releases_seen_ = release->releases();
    const LiveAssets live = release->collect();
    std::erase_if(samples_, [&](const auto& entry) {
        return !live.clips.contains(entry.first) && !sounding.contains(entry.first);
    });
    return true;
}

}  // namespace platform
