#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so the frontend links
// them directly instead of loading pointers at run time.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace desktop {

// Filtering and edge wrap of the bound 2D texture: sampled smoothly between texels and never
// wrapped round, as the font atlas, the shadow map and the finished 3D view are.
inline void set_smooth_clamped_texture() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace desktop
