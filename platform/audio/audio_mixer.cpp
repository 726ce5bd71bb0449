/*
 * Keeps a list of sounding voices that play adds to, stop removes from and the late frame step
 * advances or ends. Gain and pitch are read from the source at each use, so changes to its volume,
 * mute or pitch reach voices already sounding, while clip, length, scale and loop are fixed at the
 * start. Muting sets the gain to 0, but the voice's time still runs.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

AudioMixer::AudioMixer(World& world) : world_(world) { voices_.reserve(64); }

float AudioMixer::output_gain() const { return listeners_ > 0 && world_.has_focus() ? 1.0f : 0.0f; }

void AudioMixer::play(AudioSource& source, const AudioClip& clip, float volume_scale, bool loop,
                      bool one_shot) {
    // An empty or unknown clip returns before the erase below, so the source's current voice keeps
    // sounding.
    if (clip.empty()) return;
    const SoundDescription* sound = world_.system<AudioClips>().find(clip);
    if (!sound) {
        world_.log().error("audio: [" + clip.name + "] no such sound in sounds/sounds.json");
        return;
    }
    // `play` restarts the source's own clip; one-shots stay layered over it.
    if (!one_shot)
        std::erase_if(voices_,
                      [&](const Voice& v) { return !v.one_shot && v.source.get() == &source; });
    voices_.push_back({++next_id_, Ref<AudioSource>(&source), clip.name, sound->duration, 0.0,
                       std::max(0.0f, volume_scale), loop, one_shot, world_.time().frame_count});
    played_.push_back({world_.time().frame_count, world_.time().realtime,
                       source.game_object().name(), clip.name, one_shot});
    // One record is added per call, so dropping one is enough to hold the cap.
    if (played_.size() > kKeepRecords) played_.pop_front();
}

void AudioMixer::stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source; });
}

bool AudioMixer::is_playing(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source; });
}

double AudioMixer::time_of(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.one_shot && v.source.get() == &source) return v.time;
    return 0;
}

void AudioMixer::late_frame() {
    const double dt = world_.time().unscaled_delta;
    const uint64_t frame = world_.time().frame_count;
    std::erase_if(voices_, [&](Voice& v) {
        // A voice whose source is gone ends here, even a looping one.
        if (!v.source) return true;
        if (v.started_frame >= frame) return false;
        v.time += dt * pitch_of(v);
        // Lengths come as floats; the tolerance keeps 6 frames of 1/60 s from missing 0.1f.
        if (v.time < v.length - 1e-6) return false;
        if (!v.loop) return true;
        // Carries the overshoot into the next pass: length 1.0 and time 1.05 resume at 0.05.
        v.time = std::fmod(v.time, v.length);
        return false;
    });
}

float AudioMixer::gain_of(const Voice& v) const {
    const AudioSource* s = v.source.get();
    if (!s || s->mute) return 0;
    // Only the source's volume is capped at 1; volume 0.5 with a one-shot scale of 3 gives 1.5
    // while the output gain is 1.
    return std::clamp(s->volume, 0.0f, 1.0f) * v.volume_scale * output_gain();
}

float AudioMixer::pitch_of(const Voice& v) {
    const AudioSource* s = v.source.get();
    return s ? std::clamp(s->pitch, 0.1f, 4.0f) : 1.0f;
}

void AudioMixer::audible_voices(std::vector<AudibleVoice>& out) const {
    out.clear();
    for (const Voice& v : voices_)
        if (const float g = gain_of(v); g > 0) out.push_back({v.id, &v.clip, v.time, v.loop, g, pitch_of(v)});
}

}  // namespace platform
