#include "platform/render/font.h"

#include <cmath>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/core/async.h"
#include "platform/core/log.h"
#include "platform/render/distance_field.h"

#if GW_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::render::detail {
namespace {

constexpr float kBakeLineHeight = 64;  // atlas pixels per line; big enough for large titles
constexpr int kPadding = 8;            // atlas pixels of distance kept around each glyph
constexpr unsigned char kEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // distance value per atlas pixel
constexpr int kAtlasWidth = 1024;
constexpr int kOversample = 3;  // rasterising detail of the distance fields (odd: blocks have a centre)

const char* const kKnownFiles[] = {
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
    "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf",
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
#if GW_HAS_FONTCONFIG
const char* const kFamilies[] = {"League Spartan:bold", "Comfortaa:bold", "DejaVu Sans:bold"};
#endif

std::vector<char32_t> Charset() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    for (char32_t c = 160; c < 256; ++c) set.push_back(c);
    for (char32_t c : {U'\u2022', U'\u2026', U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u20AC'})
        set.push_back(c);
    return set;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DistanceGlyph {
    std::vector<unsigned char> pixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

// The glyph's distance field: rasterised at kOversample times the size (any outline, cubic
// curves included), the exact distance to the edge taken there, then sampled down.
DistanceGlyph MakeDistanceGlyph(const stbtt_fontinfo& info, int codepoint, float scale) {
    DistanceGlyph g;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return g;
    g.w = x1 - x0 + 2 * kPadding;
    g.h = y1 - y0 + 2 * kPadding;
    g.xoff = x0 - kPadding;
    g.yoff = y0 - kPadding;
    const int bw = g.w * kOversample, bh = g.h * kOversample;
    const float big = scale * kOversample;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetCodepointBitmapBox(&info, codepoint, big, big, &bx0, &by0, &bx1, &by1);
    const int ox = bx0 - g.xoff * kOversample, oy = by0 - g.yoff * kOversample;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(bw) * bh, 0);
    const int cw = std::min(bx1 - bx0, bw - ox), ch = std::min(by1 - by0, bh - oy);
    if (ox >= 0 && oy >= 0 && cw > 0 && ch > 0)
        stbtt_MakeCodepointBitmap(&info, &coverage[oy * bw + ox], cw, ch, bw, big, big, codepoint);
    std::vector<std::uint8_t> inside(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) inside[i] = coverage[i] >= 128;
    const std::vector<float> toInside = BlockDistance(inside, 1, bw, bh, kOversample);
    const std::vector<float> toOutside = BlockDistance(inside, 0, bw, bh, kOversample);
    g.pixels.resize(static_cast<std::size_t>(g.w) * g.h);
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
        const float signedBig = toInside[i] == 0 ? toOutside[i] - 0.5f : -(toInside[i] - 0.5f);
        g.pixels[i] = static_cast<unsigned char>(Clamp(kEdge + signedBig / kOversample * kDistanceScale, 0, 255));
    }
    return g;
}

// The files fontconfig picks for each family, best first; none where there is no fontconfig
// (the browser build, whose page brings its font files along).
std::vector<std::string> FontconfigFiles() {
    std::vector<std::string> files;
#if GW_HAS_FONTCONFIG
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    for (const char* family : kFamilies) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (!pattern) continue;
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                files.emplace_back(reinterpret_cast<const char*>(file));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
#endif
    return files;
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as '?'.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return U'?';
    }
    char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return U'?';
        }
        c = (c << 6) | (byte(i + k) & 0x3f);
    }
    i += extra + 1;
    return c;
}

// Walks the letters of `text` with the tags removed: `letter(codepoint, wave)` for each letter
// (wave: its index inside "<wave>" tags, -1 outside them) and `lineBreak()` at each line break.
template <class OnLetter, class OnLineBreak>
void ReadLetters(std::string_view text, OnLetter letter, OnLineBreak lineBreak) {
    constexpr std::string_view kOpen = "<wave>", kClose = "</wave>";
    bool waving = false;
    int waveIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, kOpen.size()) == kOpen) {
            waving = true;
            i += kOpen.size();
        } else if (text.substr(i, kClose.size()) == kClose) {
            waving = false;
            i += kClose.size();
        } else if (text[i] == '\n') {
            lineBreak();
            ++i;
        } else {
            const char32_t c = NextCodepoint(text, i);
            if (c == '\r') continue;
            letter(c == '\t' ? U' ' : c, waving ? waveIndex++ : -1);
        }
    }
}

}  // namespace

const std::shared_future<Font*>& Font::Making() {
    // Neither is ever freed: texts are drawn until the process ends, and a run that quits before
    // its first text still holds the font through this future, so a leak check sees it in use.
    static const auto& making = *new std::shared_future<Font*>(Async([] {
        auto* font = new Font;
        font->LoadFirstFound();
        return font;
    }).share());
    return making;
}

void Font::StartMaking() { Making(); }

Font& Font::Default() {
    static Font& font = []() -> Font& {
        Font& made = *Making().get();
        if (!made.Loaded())
            Log::Warning("RENDER: no font file found (install fonts-league-spartan or fonts-dejavu-core); texts are not drawn");
        return made;
    }();
    return font;
}

void Font::LoadFirstFound() {
    for (const char* file : kKnownFiles) {
        if (Load(file)) return;
    }
    for (const std::string& file : FontconfigFiles()) {
        if (Load(file)) return;
    }
}

bool Font::Load(const std::string& file) {
    if (file.empty()) return false;
    const std::vector<unsigned char> bytes = ReadFile(file);
    stbtt_fontinfo info;
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
        return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    if (ascent - descent <= 0) return false;
    const float scale = kBakeLineHeight / static_cast<float>(ascent - descent + gap);
    lineHeight_ = kBakeLineHeight;
    baseline_ = (ascent + 0.5f * gap) * scale;
    file_ = file;
    Bake(&info, scale);
    BakeKerning(&info, scale);
    return true;
}

// Renders every glyph's distance field and packs them on shelves of one atlas.
void Font::Bake(const void* infoPtr, float scale) {
    const auto* info = static_cast<const stbtt_fontinfo*>(infoPtr);
    std::vector<char32_t> codepoints;
    for (char32_t c : Charset()) {
        if (c == ' ' || stbtt_FindGlyphIndex(info, static_cast<int>(c)) != 0) codepoints.push_back(c);
    }
    // The distance fields are independent: made on a few threads, placed in order afterwards.
    std::vector<DistanceGlyph> fields(codepoints.size());
    const std::size_t workers = WorkerCount(8);
    std::vector<std::future<void>> done;
    for (std::size_t w = 0; w < workers; ++w) {
        done.push_back(Async([&, w] {
            for (std::size_t i = w; i < codepoints.size(); i += workers)
                fields[i] = MakeDistanceGlyph(*info, static_cast<int>(codepoints[i]), scale);
        }));
    }
    for (std::future<void>& d : done) d.get();
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const DistanceGlyph& d = fields[i];
        if (x + d.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(codepoints[i]), &advance, &bearing);
        Glyph& g = glyphs_[codepoints[i]];
        g.advance = advance * scale;
        g.offset = {static_cast<float>(d.xoff), static_cast<float>(d.yoff)};
        g.extent = {static_cast<float>(d.w), static_cast<float>(d.h)};
        g.uvMin = {static_cast<float>(x), static_cast<float>(y)};
        g.uvMax = g.uvMin + g.extent;
        x += d.w + 1;
        shelf = std::max(shelf, d.h);
    }
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = 1;
    while (atlasHeight_ < y + shelf + 1) atlasHeight_ *= 2;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const DistanceGlyph& d = fields[i];
        const Glyph& g = glyphs_[codepoints[i]];
        const auto left = static_cast<int>(g.uvMin.x), top = static_cast<int>(g.uvMin.y);
        for (int row = 0; row < d.h; ++row)
            std::copy_n(d.pixels.begin() + row * d.w, d.w, atlas_.begin() + (top + row) * atlasWidth_ + left);
    }
    const Vector2 texel{1.0f / atlasWidth_, 1.0f / atlasHeight_};
    for (auto& [c, g] : glyphs_) {
        g.uvMin *= texel;
        g.uvMax *= texel;
    }
}

// Pair adjustments of the printable ASCII letters (the pairs that matter in captions).
void Font::BakeKerning(const void* infoPtr, float scale) {
    const auto* info = static_cast<const stbtt_fontinfo*>(infoPtr);
    for (int a = 33; a < 127; ++a) {
        for (int b = 33; b < 127; ++b) {
            const int kern = stbtt_GetCodepointKernAdvance(info, a, b);
            if (kern != 0) kerning_[(static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b)] = kern * scale;
        }
    }
}

const Font::Glyph& Font::Find(char32_t codepoint) const {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    return glyphs_.at(U'?');
}

// Each line is laid out from x = 0 and moved back by its own aligned share at its end; the
// block's share of its widest line moves every glyph once the width is known. No room is taken
// beyond `out`'s own, so a text laid out again into the same `out` allocates nothing.
void Font::Layout(std::string_view text, float size, TextAlign align, TextLayout& out) const {
    out.glyphs.clear();
    // At most a glyph a byte; a layout kept for the next text has room for a short one.
    constexpr std::size_t kGlyphsAhead = 32;
    out.glyphs.reserve(std::max(text.size(), kGlyphsAhead));
    out.size = {0, 0};
    if (!Loaded()) return;
    const float k = size / lineHeight_;
    const float share = align == TextAlign::Left ? 0 : align == TextAlign::Center ? 0.5f : 1;
    int line = 0;
    float pen = 0;
    char32_t previous = 0;
    std::size_t lineStart = 0;
    const auto endLine = [&] {
        for (std::size_t i = lineStart; i < out.glyphs.size(); ++i) {
            out.glyphs[i].min.x -= pen * share;
            out.glyphs[i].max.x -= pen * share;
        }
        out.size.x = std::max(out.size.x, pen);
        lineStart = out.glyphs.size();
        pen = 0;
        previous = 0;
        ++line;
    };
    ReadLetters(
        text,
        [&](char32_t codepoint, int wave) {
            const Glyph& g = Find(codepoint);
            pen += Kerning(previous, codepoint) * k;
            if (g.extent.x > 0) {
                const float baseline = line * size + baseline_ * k;
                const Vector2 min{pen + g.offset.x * k, baseline + g.offset.y * k};
                out.glyphs.push_back({min, min + g.extent * k, g.uvMin, g.uvMax, wave});
            }
            pen += g.advance * k;
            previous = codepoint;
        },
        endLine);
    endLine();
    out.size.y = line * size;
    for (GlyphQuad& g : out.glyphs) {
        g.min.x += out.size.x * share;
        g.max.x += out.size.x * share;
    }
}

Vector2 Font::Measure(std::string_view text, float size) const {
    if (!Loaded()) return {0, 0};
    const float k = size / lineHeight_;
    int lines = 1;
    float pen = 0, widest = 0;
    char32_t previous = 0;
    ReadLetters(
        text,
        [&](char32_t codepoint, int) {
            pen += Kerning(previous, codepoint) * k;
            pen += Find(codepoint).advance * k;
            previous = codepoint;
        },
        [&] {
            widest = std::max(widest, pen);
            pen = 0;
            previous = 0;
            ++lines;
        });
    return {std::max(widest, pen), lines * size};
}

float Font::OutlineDistance(float width, float size) const {
    const float atlasPixels = width * lineHeight_ / std::max(size, 1e-3f);
    return Clamp(0.5f - atlasPixels * kDistanceScale / 255.0f, 0.02f, 0.5f);
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (left == 0) return 0;
    const auto it = kerning_.find((static_cast<std::uint64_t>(left) << 32) | right);
    return it == kerning_.end() ? 0 : it->second;
}

}  // namespace engine::render::detail
