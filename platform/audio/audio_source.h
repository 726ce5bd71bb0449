#pragma once
// A sound emitter on a scene object. `play` starts its clip from the beginning (again, if it was
// playing); `play_one_shot` layers a clip over whatever plays and never loops. Playback runs on
// real time, so sounds go on during a pause; disabling the source or deactivating its object
// stops everything it plays, and enabling it again replays its clip when `play_on_awake` is set.
// `pitch` speeds up (or slows) everything the source plays, and its clips end sooner (or later).
#include "platform/audio/audio_clip.h"
#include "platform/component.h"

namespace platform {

class AudioSource : public Component {
    TOLVANEER_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1;  // 0..1; values outside are clamped when mixed
    bool loop = false;
    bool play_on_awake = true;
    bool mute = false;
    float pitch = 1;  // playback speed, 0.1..4 (an engine note rises with the revs)

    void play();
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1);
    void stop();
    // True while the clip of `play` or any one-shot is sounding, muted or not.
    bool is_playing() const;
    // Seconds into the clip started by `play`; 0 when it is not playing.
    double time() const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
