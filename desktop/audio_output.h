#pragma once
// The scene's sound through SDL audio. Every clip of the sounds file is synthesized once when the
// output opens; each frame the mixer's audible voices (volume and listener already in their gain)
// are handed to the audio thread, which keeps its own cursor per voice and mixes them. A scene
// without an enabled listener has no audible voices, so it is silent. Without an audio device the
// game runs on in silence.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace platform {
struct SoundDescription;
class World;
}  // namespace platform

namespace desktop {

// The samples of one clip at `rate` Hz, mono, -1..1.
std::vector<float> synthesize(const platform::SoundDescription& sound, int rate);

class AudioOutput {
public:
    static constexpr int kRate = 48000;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Empty when the device is open, else why there is no sound.
    std::string open(platform::World& world);
    // After each frame: the voices to sound from now on.
    void update(platform::World& world);

private:
    struct Playing {
        uint64_t id;
        const std::vector<float>* samples;
        double cursor;  // in samples; a pitch moves it by fractions
        float gain;
        float pitch;
        bool loop;
        bool seen;
    };

    static void callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, std::vector<float>, std::less<>> clips_;
    std::vector<platform::AudibleVoice> voices_;
    std::vector<Playing> playing_;  // guarded by the device lock
};

}  // namespace desktop
