#pragma once
// The headless mixer: the voices that are sounding, advanced once per frame after late_update by
// the frame's real (unscaled) time, as a speaker does not slow down with the game. A voice started
// during a frame counts from the next frame on (that frame's time had passed before it started),
// so a clip of length L sounds for L seconds.
// One-shots and non-looping clips end after their length; looping ones wrap until stopped.
//
// The desktop's audio output reads `audible_voices` each frame (a voice's id stays the same while
// it sounds, so the output can keep its own cursor) and synthesizes clips from AudioClips.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/handle.h"
#include "platform/system.h"

namespace platform {

class AudioSource;
class World;

struct AudibleVoice {
    uint64_t id;
    const std::string* clip;  // valid until the mixer next changes: a play, a stop, a frame
    double time;              // seconds into the clip
    bool loop;
    float gain;  // source volume × one-shot scale × listener; never 0 here
    float pitch;  // the source's, clamped: seconds of clip per second of playback
};

// One clip that started playing, for tests and the runner's report.
struct PlayRecord {
    uint64_t frame;
    double realtime;
    std::string object;  // the source's scene object
    std::string clip;
    bool one_shot;
};

class AudioMixer : public System {
public:
    static constexpr std::size_t kKeepRecords = 200;

    explicit AudioMixer(World& world);

    void late_frame() override;

    // 1 while an enabled listener exists on an active object and the window has focus, else 0.
    float output_gain() const;
    // The voices that can be heard now (gain above 0), in the order they started.
    void audible_voices(std::vector<AudibleVoice>& out) const;
    std::size_t voice_count() const { return voices_.size(); }
    // The most recent plays, oldest first; at most kKeepRecords.
    const std::deque<PlayRecord>& played() const { return played_; }

    // Called by AudioSource and AudioListener.
    void play(AudioSource& source, const AudioClip& clip, float volume_scale, bool loop,
              bool one_shot);
    void stop(const AudioSource& source);
    bool is_playing(const AudioSource& source) const;
    double time_of(const AudioSource& source) const;
    void listener_changed(int delta) { listeners_ += delta; }

private:
    struct Voice {
        uint64_t id;
        Ref<AudioSource> source;
        std::string clip;
        double length;
        double time;
        float volume_scale;
        bool loop;
        bool one_shot;
        uint64_t started_frame;
    };

    float gain_of(const Voice& v) const;
    static float pitch_of(const Voice& v);

    World& world_;
    std::vector<Voice> voices_;
    std::deque<PlayRecord> played_;
    uint64_t next_id_ = 0;
    int listeners_ = 0;
};

}  // namespace platform
