#pragma once
// The samples the sound output plays, synthesized from the clips' descriptions the first time
// each clip plays, not before, and kept until the game releases unused assets and no live object
// and no sounding voice uses the clip any more; a freed clip that plays again is synthesized
// again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/sound_description.h"

namespace platform {

class AudioClips;
class World;

// The samples of one clip at `rate` Hz, mono, -1..1.
std::vector<float> synthesize(const SoundDescription& sound, int rate);

class ClipSamples {
public:
    explicit ClipSamples(int rate) : rate_(rate) {}

    // The clip's samples, synthesized now on its first play; null for a clip `clips` does not
    // know. The vector stays where it is until the clip is freed.
    const std::vector<float>* get(const AudioClips& clips, std::string_view name);
    bool holds(std::string_view name) const { return samples_.find(name) != samples_.end(); }
    std::size_t size() const { return samples_.size(); }

    // After the world carried out a release of unused assets since the last call: frees the
    // clips that no object of the live scenes uses and that are not in `sounding`. Returns
    // whether a release was seen.
    bool follow_releases(const World& world, const std::unordered_set<std::string>& sounding);

private:
    int rate_;
    std::map<std::string, std::vector<float>, std::less<>> samples_;
    uint64_t releases_seen_ = 0;
};

}  // namespace platform
