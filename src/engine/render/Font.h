#pragma once
// A TrueType font on SDL2_ttf, usable with or without a window (glyph metrics and text sizes work
// headless). Sizes are pixel sizes of the em square. The default font is CJK-capable and found at run
// time: the path set by SetDefaultPath (the --font option), else $CATARENA_FONT, else a list of known
// system fonts (WenQuanYi Micro Hei first). One file is read once and shared by every size and style.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The shared default font; nullptr (with one error log line) when no usable font exists.
    static std::shared_ptr<Font> Default();
    // nullptr when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    // Empty path: back to the automatic choice. Drops the cached default font.
    static void SetDefaultPath(std::filesystem::path path);
    // Forgets the cached default font (the next Default() loads it again), e.g. before SDL_ttf stops.
    static void DropDefault();
    // The file Default() uses (empty when none was found).
    static std::filesystem::path FindDefaultPath();

    const std::filesystem::path& Path() const { return path_; }
    bool HasGlyph(char32_t ch) const;
    // Horizontal advance of one character at the given size and style in pixels; none when the font has
    // no glyph for it.
    std::optional<int> Advance(char32_t ch, int size, FontStyle style = FontStyle::Normal) const;
    // Width of the widest line and the height of all lines ('\n' separated), in pixels.
    Vec2 Measure(std::string_view utf8, int size, FontStyle style = FontStyle::Normal, float lineSpacing = 1.0f) const;
    // Width of one line (no line breaks) in pixels.
    int LineWidth(std::string_view utf8Line, int size, FontStyle style = FontStyle::Normal) const;
    // Distance from one baseline to the next at the given size, in pixels.
    int LineHeight(int size) const;
    int Ascent(int size) const;

    // The SDL_ttf face for a size, style and outline (pixels); owned by the font. For renderer code.
    TTF_Font* Face(int size, FontStyle style = FontStyle::Normal, int outline = 0) const;

    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1024;

private:
    Font(std::filesystem::path path, std::vector<uint8_t> bytes);
    static bool EnsureTtf();

    std::filesystem::path path_;
    std::vector<uint8_t> bytes_;
    mutable std::map<std::tuple<int, int>, TTF_Font*> faces_;  // (size, outline)
};

}  // namespace engine
