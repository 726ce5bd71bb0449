#pragma once
// Anti-aliasing of the 3D view at high quality: the scene is drawn into a texture, then one pass
// over the screen blends each pixel along the edge it lies on, where the brightness changes
// sharply (an FXAA-style filter). Multisampling looked the same but cost twice the frame on a
// software renderer; this costs a few texture reads a pixel.
#include <string>

#include "desktop/gl.h"
#include "desktop/shader.h"

namespace desktop {

class EdgeSmoothing {
public:
    EdgeSmoothing() = default;
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    // Empty on success, else why the filter's shader did not build.
    std::string init();
    // Makes the texture `width` × `height` pixels (kept when unchanged) and draws into it. Empty on
    // success, else why its framebuffer is unusable.
    std::string begin(int width, int height);
    // Draws the smoothed picture into `target`, which stays bound.
    void finish(GLuint target);

private:
    void release();

    Shader shader_;
    GLuint vao_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
