#pragma once
// The sounds the game can play, by name, read from <assets>/sounds/sounds.json when the world has
// an asset folder. The desktop synthesizes its samples from these descriptions; the mixer takes a
// clip's length from them.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_description.h"
#include "platform/system.h"

namespace platform {

class World;

class AudioClips : public System {
public:
    // Loads the asset folder's sounds file if there is one; a broken file is reported in the
    // world's error log and leaves the registry empty.
    explicit AudioClips(World& world);

    // Replaces every sound with the file's. On a fault keeps the current sounds and returns false
    // with `error` naming the file, the sound and the key.
    bool load(const std::filesystem::path& file, std::string& error);
    // Adds or replaces one sound (tests, generated sounds).
    void add(SoundDescription sound);

    const SoundDescription* find(std::string_view name) const;
    const SoundDescription* find(const AudioClip& clip) const { return find(clip.name); }
    // Seconds; 0 for an unknown or empty clip.
    double length(const AudioClip& clip) const;
    const std::map<std::string, SoundDescription, std::less<>>& all() const { return sounds_; }

private:
    std::map<std::string, SoundDescription, std::less<>> sounds_;
};

}  // namespace platform
