/*
 * Adds one to the mixer's listener count on enable and takes it back on disable, so the calls must
 * pair.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_mixer.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(AudioListener, "AudioListener") {}

void AudioListener::on_enable() { world().system<AudioMixer>().listener_changed(+1); }
void AudioListener::on_disable() { world().system<AudioMixer>().listener_changed(-1); }

}  // namespace platform
