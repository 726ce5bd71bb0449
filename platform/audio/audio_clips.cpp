/*
 * Fills a by-name map of sound descriptions at construction from the asset folder's sounds file,
 * then answers lookups from it. Loading parses into a temporary list first and then adds the
 * entries one by one.
 */
#include "platform/audio/audio_clips.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/world.h"

namespace platform {

AudioClips::AudioClips(World& world) {
    if (world.config().asset_dir.empty()) return;
    const auto file = world.config().asset_dir / "sounds" / "sounds.json";
    std::error_code ec;
    // The error_code overload returns false on a filesystem error instead of throwing, so a
    // missing file leaves the map empty without a log entry.
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    if (!load(file, error)) world.log().error(error);
}

bool AudioClips::load(const std::filesystem::path& file, std::string& error) {
    const std::string where = "audio: [" + file.filename().string() + "] ";
    std::ifstream in(file);
    if (!in) {
        error = where + "cannot be read";
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = where + e.what();
        return false;
    }
    std::vector<SoundDescription> sounds;
    if (!parse_sounds(j, sounds, error)) {
        error = where + error;
        return false;
    }
    // Clearing waits until parsing has succeeded, so the failure returns above keep the old
    // sounds.
    sounds_.clear();
    for (auto& s : sounds) add(std::move(s));
    return true;
}

void AudioClips::add(SoundDescription sound) {
    // The key is copied because the next call moves the sound, name included.
    std::string name = sound.name;
    sounds_.insert_or_assign(std::move(name), std::move(sound));
}

const SoundDescription* AudioClips::find(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

double AudioClips::length(const AudioClip& clip) const {
    const SoundDescription* s = find(clip);
    return s ? s->duration : 0;
}

}  // namespace platform
