/*
 * Reads a TrueType file, bakes its glyphs into a one-byte-per-pixel atlas and answers layout
 * questions from the baked table. load() must succeed before glyph() is called; width() walks a
 * string with next_code_point() and adds up the advances that glyph() returns.
 */
#include "desktop/font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace desktop {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // up to U+00FF

}  // namespace

// `at` must be inside the text on entry. It moves forward by at least one byte, so a loop over a
// string ends even on broken input.
uint32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return '?';
    }
    // The mask keeps the lead byte's payload. For the bytes C3 A9, extra is 1, so C3 & 1F gives 3,
    // and 3 << 6 | 29 gives E9, which is é.
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const uint8_t b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            ++at;
            return '?';
        }
        cp = cp << 6 | (b & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Members change only after every check has passed, so a failed load leaves an earlier font
// usable.
std::string Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the file";
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return "not a TrueType font";
    std::vector<uint8_t> atlas(static_cast<std::size_t>(kAtlasWidth * kAtlasHeight));
    std::vector<stbtt_bakedchar> baked(kCharCount);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakedPixels, atlas.data(), kAtlasWidth, kAtlasHeight, kFirstChar,
                             kCharCount, baked.data()) <= 0)
        return "the glyphs do not fit the atlas";
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    ascent_ = static_cast<float>(ascent) * scale;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    line_height_ = static_cast<float>(ascent - descent + gap) * scale;
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked) glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    atlas_ = std::move(atlas);
    return {};
}

// Needs a loaded font, since it indexes the baked table. Sizes scale linearly: at 24 pixels s is
// 0.5, so a baked advance of 30 becomes 15.
GlyphQuad Font::glyph(uint32_t code_point, float pixels) const {
    if (code_point < kFirstChar || code_point >= kFirstChar + kCharCount) code_point = '?';
    const Baked& b = glyphs_[code_point - kFirstChar];
    const float s = pixels / kBakedPixels;
    const float w = static_cast<float>(b.x1 - b.x0), h = static_cast<float>(b.y1 - b.y0);
    return {b.xoff * s,
            b.yoff * s,
            (b.xoff + w) * s,
            (b.yoff + h) * s,
            static_cast<float>(b.x0) / kAtlasWidth,
            static_cast<float>(b.y0) / kAtlasHeight,
            static_cast<float>(b.x1) / kAtlasWidth,
            static_cast<float>(b.y1) / kAtlasHeight,
            b.xadvance * s};
}

float Font::width(std::string_view utf8, float pixels) const {
    if (!loaded()) return 0;
    float w = 0;
    for (std::size_t at = 0; at < utf8.size();) w += glyph(next_code_point(utf8, at), pixels).advance;
    return w;
}

}  // namespace desktop
