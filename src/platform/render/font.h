#pragma once
// The game's font as a signed-distance atlas: one atlas, made once per process from the first
// font file found (League Spartan, Comfortaa, then DejaVu Sans Bold), draws crisp text at every
// size. Layout turns a text with "\n" breaks and "<wave>" tags into glyph rectangles.

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/ui_draw.h"

namespace engine::render::detail {

struct GlyphQuad {
    Vector2 min, max;      // pixels from the block's top-left, y down
    Vector2 uvMin, uvMax;  // atlas coordinates
    int wave = -1;         // letter index inside "<wave>" tags, -1 outside them
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    Vector2 size{0, 0};  // the block's width and height in pixels
};

class Font {
public:
    /// The process's font, made on first use or by `StartMaking` (one "RENDER:" warning when no
    /// font file is found); waits while it is being made.
    static Font& Default();
    /// Starts making the process's font on another thread where there are threads, so that the
    /// first frame finds it made; does nothing once it is started.
    static void StartMaking();

    bool Loaded() const { return !atlas_.empty(); }
    /// Lays `text` out at `size` pixels per line into `out`, each line aligned inside the block;
    /// `out`'s glyph list keeps its room, so laying texts out again allocates nothing.
    void Layout(std::string_view text, float size, TextAlign align, TextLayout& out) const;
    /// The block size of `text` at `size` pixels per line.
    Vector2 Measure(std::string_view text, float size) const;
    /// The atlas distance (0..1, edge at 0.5) that an outline `width` pixels wide at `size` reaches.
    float OutlineDistance(float width, float size) const;

    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::string& File() const { return file_; }

private:
    struct Glyph {
        Vector2 offset, extent;  // of the distance bitmap from the pen, in atlas pixels (y down)
        Vector2 uvMin, uvMax;
        float advance = 0;       // atlas pixels
    };
    Font() = default;
    /// The first font file that loads, of the known ones and then fontconfig's choices.
    void LoadFirstFound();
    bool Load(const std::string& file);
    static const std::shared_future<Font*>& Making();
    void Bake(const void* info, float scale);
    void BakeKerning(const void* info, float scale);
    const Glyph& Find(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;

    std::string file_;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::uint64_t, float> kerning_;  // (left << 32 | right) -> atlas pixels
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float lineHeight_ = 1;  // atlas pixels from line to line
    float baseline_ = 1;    // atlas pixels from a line's top to its baseline
};

}  // namespace engine::render::detail
