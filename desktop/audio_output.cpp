/*
 * Turns the mixer's voice list into one mono float stream. open starts the device, and until it
 * has succeeded update returns at once. update runs on its caller's thread and matches voices to
 * playing entries by id, while the callback walks the same entries on SDL's audio thread and moves
 * their cursors. The device lock guards that shared list, so the changes to it and the release of
 * clip samples happen inside it.
 */
#include "desktop/audio_output.h"

#include <algorithm>
#include <cmath>

#include "desktop/sdl_drivers.h"
#include "platform/audio/audio_clips.h"
#include "platform/world.h"

namespace desktop {

AudioOutput::~AudioOutput() { stop_audio(device_); }

std::string AudioOutput::open() {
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
    // SDL opens a device paused, so the callback first runs after the unpause below. Room for 64
    // entries keeps push_back from allocating under the lock until more voices than that play.
    playing_.reserve(64);
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void AudioOutput::update(platform::World& world) {
    if (!device_) return;
    world.system<platform::AudioMixer>().audible_voices(voices_);
    // A clip's first play synthesizes it, before the audio thread is held up.
    const auto& clips = world.system<platform::AudioClips>();
    sounding_.clear();
    for (const platform::AudibleVoice& v : voices_)
        if (samples_.get(clips, *v.clip)) sounding_.insert(*v.clip);
    SDL_LockAudioDevice(device_);
    for (Playing& p : playing_) p.seen = false;
    for (const platform::AudibleVoice& v : voices_) {
        auto it = std::find_if(playing_.begin(), playing_.end(),
                               [&](const Playing& p) { return p.id == v.id; });
        if (it != playing_.end()) {
            // A voice already playing keeps its own cursor; setting it from v.time each frame
            // would make audible jumps.
            it->gain = v.gain;
            it->pitch = v.pitch;
            it->loop = v.loop;
            it->seen = true;
            continue;
        }
        const std::vector<float>* samples = samples_.get(clips, *v.clip);
        if (!samples || samples->empty()) continue;
        // A new voice starts at its own time, wrapped to the clip: 2.5 s is sample 120000, which
        // in a clip of 48000 samples becomes 24000.
        const double cursor =
            std::fmod(std::max(0.0, v.time) * kRate, static_cast<double>(samples->size()));
        playing_.push_back({v.id, samples, cursor, v.gain, v.pitch, v.loop, true});
    }
    std::erase_if(playing_, [](const Playing& p) { return !p.seen; });
    // Every voice left plays a sounding clip, so the ones freed here are no longer read.
    samples_.follow_releases(world, sounding_);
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
                // Subtracting the length instead of zeroing keeps the fraction: 100.5 in a clip of
                // 100 samples goes on at 0.5.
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
