/*
 * Passes a source's playback requests to the world's mixer, which holds the voices; the component
 * keeps only its settings. Enabling may start the clip, and disabling ends everything the source
 * is playing, one-shots included.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(AudioSource, "AudioSource") {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::play_on_awake)
        .field("mute", &AudioSource::mute)
        .field("pitch", &AudioSource::pitch)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

void AudioSource::play() {
    // Like a muted or disabled speaker: a source that is not live plays nothing.
    if (!is_active_and_enabled()) return;
    // Loop is copied into the voice here, so changing the field later affects the next play only.
    // Volume is not passed because the mixer reads it from the source.
    world().system<AudioMixer>().play(*this, clip, 1, loop, false);
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    if (!is_active_and_enabled()) return;
    world().system<AudioMixer>().play(*this, one_shot, volume_scale, false, true);
}

void AudioSource::stop() {
    if (auto* mixer = world().find_system<AudioMixer>()) mixer->stop(*this);
}

// Counts one-shots too, whereas time() follows only the voice begun by play().
bool AudioSource::is_playing() const {
    const auto* mixer = world().find_system<AudioMixer>();
    return mixer && mixer->is_playing(*this);
}

double AudioSource::time() const {
    const auto* mixer = world().find_system<AudioMixer>();
    return mixer ? mixer->time_of(*this) : 0;
}

void AudioSource::on_enable() {
    if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

}  // namespace platform
