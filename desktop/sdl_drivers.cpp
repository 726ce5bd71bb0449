/*
 * Picks an SDL driver by trying candidates one at a time until one starts, for video and for
 * audio. A driver named in the environment is tried alone, with no fallback. Otherwise SDL's
 * compiled-in list is walked in order, skipping names that show or play nothing, and each
 * candidate is forced through an override hint. The hint stays set on success and is reset when
 * the whole list fails.
 */
#include "desktop/sdl_drivers.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace desktop {

namespace {

// An empty SDL_VIDEODRIVER asks for nothing, but it would still outrank a plain hint, hence the
// overriding ones below.

// Drivers that draw into memory only, or write sound to a file or to nowhere.
constexpr std::string_view kUnseenVideo[] = {"offscreen", "dummy", "evdev"};
constexpr std::string_view kUnheardAudio[] = {"disk", "dummy"};

template <std::size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

bool asked_for(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Sends stderr to /dev/null for its lifetime.
class MutedStderr {
public:
    // Flushing first lets text already buffered reach the real stderr before descriptor 2 is
    // redirected.
    MutedStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    // The flush must come before the restore, so that text buffered while muted goes to /dev/null
    // too.
    ~MutedStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    MutedStderr(const MutedStderr&) = delete;
    MutedStderr& operator=(const MutedStderr&) = delete;

private:
    int saved_;
};

}  // namespace

std::string start_video() {
    if (asked_for("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
        return fmt::format("cannot start the video driver \"{}\": {}",
                           std::getenv("SDL_VIDEODRIVER"), SDL_GetError());
    }
    std::string tried;
    // Declared after the branch above, so a driver the user named can still print its own
    // complaints.
    const MutedStderr quiet;  // a display library without its display complains on its own
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (listed(kUnseenVideo, name)) continue;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
        tried += fmt::format("{}{}: {}", tried.empty() ? "" : "; ", name, SDL_GetError());
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return fmt::format("no display to show a window on ({})",
                       tried.empty() ? "no video driver" : tried);
}

SDL_AudioDeviceID open_audio(const SDL_AudioSpec& want, SDL_AudioSpec& have, std::string& why) {
    // Leaves the audio subsystem running only when a device opened, so the next candidate starts
    // afresh under its own hint.
    const auto try_current = [&]() -> SDL_AudioDeviceID {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        // The null name asks for the default output. With no changes allowed, SDL converts the
        // sound itself if the hardware differs from `want`.
        if (const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0))
            return device;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    };
    const MutedStderr quiet;
    if (asked_for("SDL_AUDIODRIVER")) {
        if (const SDL_AudioDeviceID device = try_current()) return device;
        why = fmt::format("the audio driver \"{}\" has no device: {}",
                          std::getenv("SDL_AUDIODRIVER"), SDL_GetError());
        return 0;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (listed(kUnheardAudio, name)) continue;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
        if (const SDL_AudioDeviceID device = try_current()) return device;
        tried += fmt::format("{}{}", tried.empty() ? "" : ", ", name);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    why = tried.empty() ? "no audio driver" : "no back-end found a device (tried " + tried + ")";
    return 0;
}

// Accepts the 0 of a failed open_audio, which left no subsystem to quit. Otherwise it undoes both
// steps of the open, device first.
void stop_audio(SDL_AudioDeviceID device) {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace desktop
