/*
 * Collects shapes and text as coloured triangles on the CPU and draws them in the order they were
 * added. After one init, a pass is begin, then shapes and clips, then end; nothing reaches the
 * screen before end. Shapes pass through vertex, which appends to the shared buffer and opens a
 * new run when the clip or the kind of shader changes. text first has lay_out split the string
 * into lines, then emits one quad per visible glyph.
 */
#include "desktop/batch_2d.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

// Maps pixels to clip space, so x = 480 on a screen 1920 wide becomes -0.5. The fill kind travels
// as a float beside the other attributes; adding 0.5 before the cast rounds it back to the whole
// number, and flat keeps it from being interpolated.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_fill;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out int v_fill;
void main() {
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_fill = int(a_fill + 0.5);
}
)";

// Solid fills and glows.
constexpr const char* kShapeFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in int v_fill;
out vec4 frag_color;
void main() {
    float d = 1.0 - clamp(length(v_uv * 2.0 - 1.0), 0.0, 1.0);
    frag_color = vec4(v_color.rgb, v_fill == 2 ? v_color.a * d * d : v_color.a);
}
)";

// The atlas has one channel, read as red, which serves as the glyph's coverage and scales the
// alpha of the text colour.
constexpr const char* kGlyphFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_font;
out vec4 frag_color;
void main() { frag_color = vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r); }
)";

bool is_space(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

// The GL context must still be current here. Names that init never created are still 0 and are
// skipped.
Batch2D::~Batch2D() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string Batch2D::init(const Font& font) {
    // Only the address is kept, so the font must outlive this batch.
    font_ = &font;
    if (std::string e = shape_shader_.build(kVertex, kShapeFragment); !e.empty()) return "2D " + e;
    if (std::string e = glyph_shader_.build(kVertex, kGlyphFragment); !e.empty())
        return "2D text " + e;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, fill)));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Atlas rows are tightly packed bytes. With GL's default alignment of 4, rows whose width is
    // not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<uint8_t> blank(1, 0);
    const bool have = font.loaded();
    // Without a loaded font a single zero texel stands in, so the glyph shader still has a
    // complete texture bound. The atlas is uploaded here only, so the font has to be loaded before
    // init.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, have ? Font::kAtlasWidth : 1,
                 have ? Font::kAtlasHeight : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
                 have ? font.atlas().data() : blank.data());
    set_smooth_clamped_texture();
    vertices_.reserve(4096);
    runs_.reserve(64);
    return {};
}

void Batch2D::begin(int width, int height) {
    width_ = width;
    height_ = height;
    clip_.reset();
    vertices_.clear();
    runs_.clear();
    glViewport(0, 0, width, height);
    // With no depth test, what is added later covers what came before; with no culling, the
    // winding of a caller's corners does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Batch2D::end() {
    draw_runs();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Makes no GL call: the clip is stored with the vertices that follow, and earlier ones keep
// theirs.
void Batch2D::set_clip(const std::optional<Rect>& clip) { clip_ = clip; }

void Batch2D::draw_runs() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Uniforms belong to a program, so both shaders need the screen size. The glyph shader goes
    // last because the u_font call after it acts on the program then in use.
    const auto screen = [&](const Shader& s) {
        glUseProgram(s.id());
        glUniform2f(s.uniform("u_screen"), static_cast<float>(width_), static_cast<float>(height_));
    };
    screen(shape_shader_);
    screen(glyph_shader_);
    glUniform1i(glyph_shader_.uniform("u_font"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    for (const Run& run : runs_) {
        if (run.clip) {
            glEnable(GL_SCISSOR_TEST);
            const Rect& c = *run.clip;
            // The clip is widened to whole pixels so that partly covered edges stay visible: x
            // from 10.3 to 15.5 becomes 10 to 16, a width of 6. A negative size is an error to
            // glScissor, so an inverted rectangle becomes an empty one.
            const int x0 = static_cast<int>(std::floor(c.x)),
                      y0 = static_cast<int>(std::floor(c.y));
            const int x1 = static_cast<int>(std::ceil(c.x_max())),
                      y1 = static_cast<int>(std::ceil(c.y_max()));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUseProgram(run.glyphs ? glyph_shader_.id() : shape_shader_.id());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
}

void Batch2D::vertex(Vec2 p, Vec2 uv, const Color& c, Fill2D fill) {
    const bool glyph = fill == Fill2D::Glyph;
    // Solid and glow share a shader and so a run. A rect, a glow, a text and another rect under
    // one clip make three runs. The run's first index is the vertex count before this vertex is
    // appended.
    if (runs_.empty() || runs_.back().glyphs != glyph || runs_.back().clip != clip_)
        runs_.push_back({vertices_.size(), 0, clip_, glyph});
    ++runs_.back().count;
    vertices_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, static_cast<float>(fill)});
}

// Corners go around the edge, as the two triangles share the diagonal from p[0] to p[2]. A fully
// transparent quad adds no vertices.
void Batch2D::quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& color, Fill2D fill) {
    if (color.a <= 0) return;
    vertex(p[0], uv[0], color, fill);
    vertex(p[1], uv[1], color, fill);
    vertex(p[2], uv[2], color, fill);
    vertex(p[0], uv[0], color, fill);
    vertex(p[2], uv[2], color, fill);
    vertex(p[3], uv[3], color, fill);
}

void Batch2D::rect(const Rect& r, const Color& color) {
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 p[4] = {{r.x, r.y}, {r.x_max(), r.y}, {r.x_max(), r.y_max()}, {r.x, r.y_max()}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(p, uv, color, Fill2D::Solid);
}

void Batch2D::triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    if (color.a <= 0) return;
    // The shape shader ignores the texture coordinates of a solid fill, so zeros will do.
    vertex(a, {0, 0}, color, Fill2D::Solid);
    vertex(b, {0, 0}, color, Fill2D::Solid);
    vertex(c, {0, 0}, color, Fill2D::Solid);
}

// The texture coordinates span the square, so the shader can measure the distance from its centre.
// Alpha falls with the square of the remaining distance: a quarter is left at half the radius, and
// nothing at the rim or in the corners.
void Batch2D::glow(Vec2 centre, float radius, const Color& color) {
    if (radius <= 0) return;
    const Vec2 p[4] = {centre + Vec2(-radius, -radius), centre + Vec2(radius, -radius),
                       centre + Vec2(radius, radius), centre + Vec2(-radius, radius)};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(p, uv, color, Fill2D::Glow);
}

// Fills lines_ with byte ranges of s and their widths in pixels; the ranges are valid only for
// this string and until the next call. With wrap off, only newlines split the text.
void Batch2D::lay_out(std::string_view s, float pixels, float max_width, bool wrap) {
    lines_.clear();
    std::size_t line_start = 0, at = 0;
    std::size_t last_break = std::string_view::npos;  // byte after the last space of this line
    float width = 0, width_at_break = 0;
    while (at < s.size()) {
        const std::size_t here = at;
        const uint32_t c = next_code_point(s, at);
        if (c == '\n') {
            // The newline byte belongs to neither line, and two in a row give an empty line that
            // still takes up height.
            lines_.push_back({line_start, here, width});
            line_start = at, width = 0, last_break = std::string_view::npos;
            continue;
        }
        const float advance = font_->glyph(c, pixels).advance;
        // A line takes at least one character even if that is wider than the box, so the loop
        // cannot stall. A space never starts a wrap; it may hang over the edge.
        if (wrap && width + advance > max_width && here > line_start && !is_space(c)) {
            if (last_break != std::string_view::npos && last_break > line_start) {
                lines_.push_back({line_start, last_break, width_at_break});
                width -= width_at_break;
                line_start = last_break;
                // The spaces that ended the line are not drawn at the start of the next.
                while (line_start < here && is_space(static_cast<uint8_t>(s[line_start]))) {
                    width -= font_->glyph(' ', pixels).advance;
                    ++line_start;
                }
            } else {
                // A word with no space before it on this line is cut in front of the character
                // that does not fit.
                lines_.push_back({line_start, here, width});
                line_start = here, width = 0;
            }
            last_break = std::string_view::npos;
        }
        width += advance;
        if (is_space(c)) {
            last_break = at;
            // Measured before the space: for "ab " at 10 pixels a character the break width is 20,
            // so the trailing space does not shift a centred or right-aligned line.
            width_at_break = width - advance;
        }
    }
    // The rest is always a line, even an empty one after a final newline.
    lines_.push_back({line_start, s.size(), width});
}

void Batch2D::text(std::string_view s, const Rect& box, float pixels, const Color& color, HAlign h,
                   VAlign v, bool wrap) {
    if (!font_ || !font_->loaded() || s.empty() || pixels <= 0 || color.a <= 0) return;
    lay_out(s, pixels, box.width, wrap);
    const float line_height = font_->line_height(pixels);
    const float block = line_height * static_cast<float>(lines_.size());
    // Pen y of the first baseline, with y up.
    float top = box.y_max();
    // Two lines of 20 in a box from 0 to 100 make a block of 40, so top is 50 + 20 = 70. A block
    // taller than its box spills out evenly above and below; nothing here cuts it off.
    if (v == VAlign::Middle) top = box.y + box.height / 2 + block / 2;
    if (v == VAlign::Bottom) top = box.y + block;
    float baseline = top - font_->ascent(pixels);
    for (const Line& line : lines_) {
        float pen = box.x;
        if (h == HAlign::Center) pen = box.x + (box.width - line.width) / 2;
        if (h == HAlign::Right) pen = box.x_max() - line.width;
        for (std::size_t at = line.begin; at < line.end;) {
            const GlyphQuad g = font_->glyph(next_code_point(s, at), pixels);
            // Glyph offsets count down from the baseline while the screen's y goes up, hence the
            // subtraction: y1 gives the lower edge and is paired with v1.
            const Vec2 p[4] = {{pen + g.x0, baseline - g.y1},
                               {pen + g.x1, baseline - g.y1},
                               {pen + g.x1, baseline - g.y0},
                               {pen + g.x0, baseline - g.y0}};
            const Vec2 uv[4] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
            // A glyph without width, such as a space, draws nothing but still moves the pen.
            if (g.x1 > g.x0) quad(p, uv, color, Fill2D::Glyph);
            pen += g.advance;
        }
        baseline -= line_height;
    }
}

}  // namespace desktop
