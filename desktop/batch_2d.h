#pragma once
// Flat 2D drawing in framebuffer pixels (origin bottom left, y up): coloured quads and triangles,
// text from the font atlas, soft glows. Vertices collect in one buffer that goes to the GPU once,
// when the pass ends, drawn in runs of one clip rectangle and one kind of shader: only text reads
// the font texture, as a texture read for every pixel of every panel halved the frame rate on a
// software renderer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/font.h"
#include "desktop/gl.h"
#include "desktop/shader.h"
#include "platform/math.h"
#include "platform/ui/rect.h"

namespace desktop {

enum class Fill2D { Solid = 0, Glyph = 1, Glow = 2 };

enum class HAlign { Left, Center, Right };  // in this order: a text anchor's column
enum class VAlign { Top, Middle, Bottom };  // and its row

class Batch2D {
public:
    Batch2D() = default;
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    // Empty on success. Without a loaded font, text is skipped.
    std::string init(const Font& font);
    const Font& font() const { return *font_; }

    void begin(int width, int height);
    void end();
    // Later shapes show only inside `clip` (pixels); nullopt shows everything.
    void set_clip(const std::optional<platform::Rect>& clip);

    void quad(const platform::Vec2 (&corners)[4], const platform::Vec2 (&uvs)[4],
              const platform::Color& color, Fill2D fill);
    void rect(const platform::Rect& r, const platform::Color& color);
    void triangle(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c,
                  const platform::Color& color);
    void glow(platform::Vec2 centre, float radius, const platform::Color& color);
    // Text in `box`, wrapped at words to its width, each line aligned; `pixels` is the font size.
    void text(std::string_view utf8, const platform::Rect& box, float pixels,
              const platform::Color& color, HAlign h, VAlign v, bool wrap = true);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, fill;
    };
    struct Line {
        std::size_t begin, end;
        float width;
    };
    struct Run {
        std::size_t first, count;
        std::optional<platform::Rect> clip;
        bool glyphs;
    };

    void draw_runs();
    void vertex(platform::Vec2 p, platform::Vec2 uv, const platform::Color& c, Fill2D fill);
    void lay_out(std::string_view utf8, float pixels, float max_width, bool wrap);

    const Font* font_ = nullptr;
    Shader shape_shader_, glyph_shader_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Line> lines_;
    std::vector<Run> runs_;
    std::optional<platform::Rect> clip_;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
