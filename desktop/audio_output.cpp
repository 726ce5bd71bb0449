#include "desktop/audio_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "desktop/sdl_drivers.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/sound_description.h"
#include "platform/world.h"

namespace desktop {

namespace {

float envelope(const platform::Envelope& e, float t, float duration) {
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

std::vector<float> synthesize(const platform::SoundDescription& sound, int rate) {
    const float duration = std::max(sound.duration, 0.0f);
    const auto count = static_cast<std::size_t>(std::lround(duration * static_cast<float>(rate)));
    std::vector<float> out(count);
    // A looping tone holds a whole number of cycles, so its end meets its start.
    float pitch = 1;
    const float cycles = (sound.frequency + sound.frequency_end) / 2 * duration;
    if (sound.loop && sound.notes.empty() && cycles >= 1) pitch = std::round(cycles) / cycles;
    const float note_length = std::max(sound.note_length(), 1e-6f);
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
            case platform::Waveform::Sine:
                v = std::sin(2 * std::numbers::pi_v<float> * p);
                break;
            case platform::Waveform::Square:
                v = p < 0.5f ? 1.0f : -1.0f;
                break;
            case platform::Waveform::Triangle:
                v = 4 * std::abs(p - 0.5f) - 1;
                break;
            case platform::Waveform::Sawtooth:
                v = 2 * p - 1;
                break;
            case platform::Waveform::Noise:
                v = held;
                break;
        }
        out[i] = v * level * std::clamp(sound.gain, 0.0f, 1.0f);
        phase += f / static_cast<float>(rate);
        if (phase >= 1) {
            phase -= std::floor(phase);
            held = draw(noise);
        }
    }
    return out;
}

AudioOutput::~AudioOutput() { stop_audio(device_); }

std::string AudioOutput::open(platform::World& world) {
    for (const auto& [name, sound] : world.system<platform::AudioClips>().all())
        clips_[name] = synthesize(sound, kRate);
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    std::string why;
    device_ = open_audio(want, have, why);
    if (!device_) return why;
    playing_.reserve(64);
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void AudioOutput::update(platform::World& world) {
    if (!device_) return;
    world.system<platform::AudioMixer>().audible_voices(voices_);
    SDL_LockAudioDevice(device_);
    for (Playing& p : playing_) p.seen = false;
    for (const platform::AudibleVoice& v : voices_) {
        auto it = std::find_if(playing_.begin(), playing_.end(),
                               [&](const Playing& p) { return p.id == v.id; });
        if (it != playing_.end()) {
            it->gain = v.gain;
            it->pitch = v.pitch;
            it->loop = v.loop;
            it->seen = true;
            continue;
        }
        const auto clip = clips_.find(*v.clip);
        if (clip == clips_.end() || clip->second.empty()) continue;
        const double cursor =
            std::fmod(std::max(0.0, v.time) * kRate, static_cast<double>(clip->second.size()));
        playing_.push_back({v.id, &clip->second, cursor, v.gain, v.pitch, v.loop, true});
    }
    std::erase_if(playing_, [](const Playing& p) { return !p.seen; });
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Playing& p : playing_) {
        const std::vector<float>& s = *p.samples;
        const auto size = static_cast<double>(s.size());
        for (int i = 0; i < frames; ++i) {
            if (p.cursor >= size) {
                if (!p.loop) break;
                p.cursor -= size;
            }
            // Between two samples, so a raised pitch does not grate.
            const auto at = static_cast<std::size_t>(p.cursor);
            const auto next = at + 1 < s.size() ? at + 1 : (p.loop ? 0 : at);
            const auto share = static_cast<float>(p.cursor - static_cast<double>(at));
            out[i] += (s[at] + (s[next] - s[at]) * share) * p.gain;
            p.cursor += p.pitch;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace desktop
