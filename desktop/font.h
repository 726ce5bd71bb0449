#pragma once
// One UI typeface baked once into a glyph atlas with stb_truetype, Latin-1 range, drawn at any
// size by scaling the baked glyphs. Text is UTF-8; characters outside the atlas draw as '?'.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels relative to the pen, y down from the baseline
    float u0, v0, u1, v1;
    float advance;
};

class Font {
public:
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kAtlasHeight = 512;
    static constexpr float kBakedPixels = 48;

    // Empty on success, else why the file cannot be used.
    std::string load(const std::filesystem::path& file);
    bool loaded() const { return !atlas_.empty(); }
    // One byte of coverage per pixel, kAtlasWidth × kAtlasHeight.
    const std::vector<uint8_t>& atlas() const { return atlas_; }

    // The glyph of a code point at `pixels` height.
    GlyphQuad glyph(uint32_t code_point, float pixels) const;
    float ascent(float pixels) const { return ascent_ * pixels / kBakedPixels; }
    float line_height(float pixels) const { return line_height_ * pixels / kBakedPixels; }
    float width(std::string_view utf8, float pixels) const;

private:
    struct Baked {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    std::vector<uint8_t> atlas_;
    std::vector<Baked> glyphs_;
    float ascent_ = 0;
    float line_height_ = 0;
};

// Reads the next code point of a UTF-8 string at `at`, moving `at` past it; malformed bytes read
// as '?' one byte at a time.
uint32_t next_code_point(std::string_view text, std::size_t& at);

}  // namespace desktop
