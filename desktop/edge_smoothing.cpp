/*
 * Redirects a 3D view into an offscreen colour texture with a depth buffer, then copies it to
 * another framebuffer through an edge-blending shader. init() must succeed once with a current GL
 * context; after that each frame calls begin(), draws the scene and calls finish(). The texture
 * and its size are the shared state: begin() sets them and finish() reads them.
 */
#include "desktop/edge_smoothing.h"

namespace desktop {

namespace {

// Draws one triangle that covers the whole screen without a vertex buffer: vertices 0, 1 and 2
// land at (-1, -1), (3, -1) and (-1, 3), and the part outside the clip square is cut off.
constexpr const char* kVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float(gl_VertexID == 1) * 4.0 - 1.0, float(gl_VertexID == 2) * 4.0 - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The four neighbours say whether the pixel lies on an edge, and whether it runs across or along
// the rows; one filtered read part of the way towards the neighbour across the edge blends the
// two, further the more this pixel stands out from its neighbours. Plain reads of whole texels
// are much cheaper than filtered ones on a software renderer, hence only one of those.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D u_frame;
uniform vec2 u_texel;
out vec4 frag_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float luma_at(ivec2 p) { return luma(texelFetch(u_frame, p, 0).rgb); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(u_frame, p, 0).rgb;
    float lm = luma(m);
    float n = luma_at(p + ivec2(0, 1)), s = luma_at(p - ivec2(0, 1));
    float e = luma_at(p + ivec2(1, 0)), w = luma_at(p - ivec2(1, 0));
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    float contrast = hi - lo;
    bool across_rows = abs(n + s - 2.0 * lm) >= abs(e + w - 2.0 * lm);
    vec2 step = across_rows ? vec2(0.0, u_texel.y) : vec2(u_texel.x, 0.0);
    float before = across_rows ? s : w, after = across_rows ? n : e;
    if (abs(before - lm) > abs(after - lm)) step = -step;
    float stand_out = clamp(abs(0.25 * (n + s + e + w) - lm) / max(contrast, 1e-4), 0.0, 1.0);
    float amount = smoothstep(0.0, 1.0, stand_out);
    vec2 uv = (gl_FragCoord.xy) * u_texel;
    vec3 blended = texture(u_frame, uv + step * (0.5 * amount * amount + 0.25)).rgb;
    frag_color = vec4(contrast < max(1.0 / 24.0, hi / 8.0) ? m : blended, 1.0);
}
)";

}  // namespace

EdgeSmoothing::~EdgeSmoothing() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Also serves as the reset before a resize: zeroed names and sizes make the next begin() build
// everything anew, and a second call does nothing.
void EdgeSmoothing::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

std::string EdgeSmoothing::init() {
    if (std::string e = shader_.build(kVertex, kFragment); !e.empty()) return "edge smoothing " + e;
    // The core profile refuses to draw without a bound vertex array, even an empty one.
    glGenVertexArrays(1, &vao_);
    return {};
}

std::string EdgeSmoothing::begin(int width, int height) {
    if (!fbo_ || width != width_ || height != height_) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, which this texture lacks; the smooth
        // filter is also what lets the shader blend two texels in one read.
        set_smooth_clamped_texture();
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            release();
            return "the edge smoothing framebuffer is incomplete";
        }
        // Recorded only once the framebuffer is complete, so a failed attempt is retried on the
        // next call.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return {};
}

void EdgeSmoothing::finish(GLuint target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The viewport must match the texture, because the shader turns gl_FragCoord straight into
    // texel positions.
    glViewport(0, 0, width_, height_);
    // The pass has to write every pixel, so tests and blending left on by the scene are switched
    // off; they are not restored here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(shader_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(shader_.uniform("u_frame"), 0);
    glUniform2f(shader_.uniform("u_texel"), 1.0f / static_cast<float>(width_),
                1.0f / static_cast<float>(height_));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace desktop
