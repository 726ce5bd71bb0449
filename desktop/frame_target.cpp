/*
 * Owns an offscreen framebuffer made of a colour and a depth renderbuffer, copies it to the window
 * and reads it back for screenshots. begin() comes first and leaves the framebuffer bound for
 * drawing; present(), read() and save_png() then work on whatever it holds. The storage is kept
 * until begin() sees a new size.
 */
#include "desktop/frame_target.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace desktop {

namespace {

constexpr int kMaxScale = 8;  // a bigger screenshot would be hundreds of megabytes

}  // namespace

FrameTarget::~FrameTarget() { release(); }

// Zeroing the names makes a repeated call harmless and forces the next begin() to rebuild.
void FrameTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

std::string FrameTarget::begin(int width, int height) {
    // A renderbuffer of zero width or height would leave the framebuffer incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!fbo_ || width != width_ || height != height_) {
        release();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return "the offscreen framebuffer is incomplete";
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return {};
}

// The blit stretches the whole frame to the window when the sizes differ; framebuffer 0, the
// window's, stays bound afterwards.
void FrameTarget::present(int window_width, int window_height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::read(std::vector<unsigned char>& rgba) const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    rgba.resize(row * static_cast<std::size_t>(height_));
    // Without a framebuffer the buffer is still sized, but no pixels are read.
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, matching the row size computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; files start at the top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
}

std::string FrameTarget::save_png(const std::filesystem::path& file, int scale) const {
    if (!fbo_) return "no frame has been drawn";
    // The limit also keeps scale * scale small: 8 makes the picture 64 times as large in memory.
    if (scale < 1 || scale > kMaxScale) return "the scale must be 1 to 8";
    std::vector<unsigned char> rgba;
    read(rgba);
    int w = width_, h = height_;
    if (scale > 1) {
        std::vector<unsigned char> big(rgba.size() * static_cast<std::size_t>(scale * scale));
        const int bw = w * scale;
        // Integer division repeats source pixels: at scale 2, output pixel (5, 3) copies source
        // pixel (2, 1).
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < bw; ++x)
                std::copy_n(&rgba[(static_cast<std::size_t>(y / scale) * w + x / scale) * 4], 4,
                            &big[(static_cast<std::size_t>(y) * bw + x) * 4]);
        rgba.swap(big);
        w = bw;
        h *= scale;
    }
    // The last argument is the byte length of a row, four per pixel, after any enlargement.
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4))
        return "cannot write the file";
    return {};
}

}  // namespace desktop
