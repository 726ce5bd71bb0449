#pragma once
// Which of SDL's drivers the window and the sound use. Unless SDL_VIDEODRIVER names one, the video
// takes only drivers that show a window: on a machine without a display SDL would otherwise settle
// on its invisible offscreen driver and the game would run in a window no one sees. The sound tries
// SDL's back-ends in its own order with their chatter kept off stderr (a sound library without a
// device prints a page of errors), so a normal start prints nothing.
#include <SDL.h>

#include <string>

namespace desktop {

// Starts SDL's video subsystem. Empty on success, else why there is no display.
std::string start_video();

// Starts SDL's audio subsystem and opens an output device for `want`. 0, with `why` set, when no
// back-end opens one; the caller then plays on in silence. Stop it with stop_audio.
SDL_AudioDeviceID open_audio(const SDL_AudioSpec& want, SDL_AudioSpec& have, std::string& why);
void stop_audio(SDL_AudioDeviceID device);

}  // namespace desktop
