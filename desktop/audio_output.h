#pragma once
// The scene's sound through SDL audio. Each frame the mixer's audible voices (volume and listener
// already in their gain) are handed to the audio thread, which keeps its own cursor per voice and
// mixes them; a clip is synthesized when it first sounds, and its samples are freed when the game
// releases unused assets and nothing uses it. A scene without an enabled listener has no audible
// voices, so it is silent. Without an audio device the game runs on in silence.
#include <SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/clip_samples.h"

namespace platform {
class World;
}  // namespace platform

namespace desktop {

class AudioOutput {
public:
    static constexpr int kRate = 48000;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Empty when the device is open, else why there is no sound.
    std::string open();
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
    platform::ClipSamples samples_{kRate};
    std::vector<platform::AudibleVoice> voices_;
    std::unordered_set<std::string> sounding_;  // the clips of this frame's voices
    std::vector<Playing> playing_;  // guarded by the device lock
};

}  // namespace desktop
