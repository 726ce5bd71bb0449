#pragma once
// The offscreen framebuffer every frame is drawn into and then copied to the window. It keeps the
// last finished frame, so a screenshot can be taken at any point of the next one (the game asks
// for it from its update) and at exit, after the window stopped drawing.
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/gl.h"

namespace desktop {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes the target `width` × `height` pixels (kept when unchanged) and draws into it. Empty on
    // success, else why the framebuffer is unusable.
    std::string begin(int width, int height);
    // Copies the frame to the window's framebuffer of the given size.
    void present(int window_width, int window_height);

    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA rows of the last frame, top row first.
    void read(std::vector<unsigned char>& rgba) const;
    // Writes the last frame as PNG, each pixel `scale` × `scale`. Empty on success, else why not.
    std::string save_png(const std::filesystem::path& file, int scale = 1) const;

private:
    void release();

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
