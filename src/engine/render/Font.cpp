/*
 * Loads a font file into memory once and opens SDL_ttf faces on those bytes as sizes and outlines
 * are asked for. The metric queries go through Face, which caches one face per clamped size and
 * outline and switches its style on the way out. A process-wide default font is searched for on
 * the first Default call and then kept, success or failure, until SetDefaultPath or DropDefault
 * resets it.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {
std::filesystem::path g_defaultPath;
std::shared_ptr<Font> g_default;
// Set once a search has run, even a failed one, so later Default calls return at once instead of
// probing the disk and logging again.
bool g_defaultTried = false;

// Tried in order, so the CJK fonts win over DejaVu Sans, which has no Chinese glyphs.
const char* const kCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

int TtfStyle(FontStyle style) {
    switch (style) {
    case FontStyle::Bold: return TTF_STYLE_BOLD;
    case FontStyle::Italic: return TTF_STYLE_ITALIC;
    case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    default: return TTF_STYLE_NORMAL;
    }
}

}  // namespace

bool Font::EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

Font::Font(std::filesystem::path path, std::vector<uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

Font::~Font() {
    // Once SDL_ttf has shut down, closing a face is no longer allowed, so the pointers are just
    // dropped. Otherwise the faces close here, before bytes_ is destroyed, because they still read
    // from it.
    if (!TTF_WasInit()) return;
    for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    if (!EnsureTtf()) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = FileBytes::Read(path);
    if (!bytes || bytes->empty()) return nullptr;
    std::shared_ptr<Font> font(new Font(path, std::move(*bytes)));
    // Opening one face proves that the bytes are a font; it stays cached for size 16.
    if (!font->Face(16)) return nullptr;
    return font;
}

void Font::SetDefaultPath(std::filesystem::path path) {
    g_defaultPath = std::move(path);
    g_default.reset();
    g_defaultTried = false;
}

void Font::DropDefault() {
    g_default.reset();
    g_defaultTried = false;
}

std::filesystem::path Font::FindDefaultPath() {
    std::error_code ec;
    // A set path or the environment variable is returned without checking that the file exists;
    // Default handles one that fails to load. Only the built-in candidates are tested here.
    if (!g_defaultPath.empty()) return g_defaultPath;
    if (const char* env = std::getenv("CATARENA_FONT"); env && *env) return env;
    for (const char* candidate : kCandidates)
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    return {};
}

std::shared_ptr<Font> Font::Default() {
    if (g_default || g_defaultTried) return g_default;
    g_defaultTried = true;
    std::filesystem::path chosen = FindDefaultPath();
    if (!chosen.empty()) g_default = Load(chosen);
    if (g_default) return g_default;
    // A chosen font that cannot be used falls back to the first installed one that can.
    std::error_code ec;
    for (const char* candidate : kCandidates) {
        // The chosen path has already failed to load above, so it is not tried a second time.
        if (candidate == chosen || !std::filesystem::is_regular_file(candidate, ec)) continue;
        g_default = Load(candidate);
        if (!g_default) continue;
        if (!chosen.empty())
            Log::Error("Font " + chosen.string() + " cannot be used (missing, a folder or not a font file); using " +
                       candidate + " instead");
        return g_default;
    }
    Log::Error(chosen.empty() ? std::string("No font found: install fonts-wqy-microhei or set CATARENA_FONT to a font file")
                              : "Font " + chosen.string() +
                                    " cannot be used and no installed font works: install fonts-wqy-microhei");
    return nullptr;
}

// The style is not part of the cache key: bold and normal text of one size share a face. The
// returned pointer therefore keeps its style only until the next Face call for the same size and
// outline, so a caller must finish with one style before asking for another.
TTF_Font* Font::Face(int size, FontStyle style, int outline) const {
    size = std::clamp(size, kMinSize, kMaxSize);
    outline = std::clamp(outline, 0, kMaxSize);
    auto key = std::make_tuple(size, outline);
    auto it = faces_.find(key);
    TTF_Font* face = nullptr;
    if (it != faces_.end()) {
        face = it->second;
    } else {
        if (!EnsureTtf()) return nullptr;
        // SDL reads this memory in place without copying it, so bytes_ must stay unchanged for as
        // long as a face is open. The 1 passed below hands the stream to SDL_ttf, which frees it
        // with the face or when opening fails.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
        face = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!face) return nullptr;
        TTF_SetFontOutline(face, outline);
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        faces_[key] = face;
    }
    int wanted = TtfStyle(style);
    // Setting a style can discard the glyphs SDL_ttf has cached, hence the comparison first.
    if (TTF_GetFontStyle(face) != wanted) TTF_SetFontStyle(face, wanted);
    return face;
}

bool Font::HasGlyph(char32_t ch) const {
    TTF_Font* face = Face(16);
    return face && TTF_GlyphIsProvided32(face, Uint32(ch)) != 0;
}

std::optional<int> Font::Advance(char32_t ch, int size, FontStyle style) const {
    TTF_Font* face = Face(size, style);
    if (!face || !TTF_GlyphIsProvided32(face, Uint32(ch))) return std::nullopt;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(face, Uint32(ch), &minx, &maxx, &miny, &maxy, &advance) != 0) return std::nullopt;
    return advance;
}

int Font::LineWidth(std::string_view utf8Line, int size, FontStyle style) const {
    TTF_Font* face = Face(size, style);
    if (!face || utf8Line.empty()) return 0;
    // SDL_ttf needs a terminating zero, which a view cut out of a longer text does not have.
    std::string line(utf8Line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Font::LineHeight(int size) const {
    TTF_Font* face = Face(size);
    return face ? TTF_FontLineSkip(face) : size;
}

int Font::Ascent(int size) const {
    TTF_Font* face = Face(size);
    return face ? TTF_FontAscent(face) : size;
}

Vec2 Font::Measure(std::string_view utf8, int size, FontStyle style, float lineSpacing) const {
    auto lines = Utf8::SplitLines(utf8);
    int widest = 0;
    for (std::string_view line : lines) widest = std::max(widest, LineWidth(line, size, style));
    float lineHeight = float(LineHeight(size));
    // The first line counts at full height and lineSpacing scales only the steps after it: three
    // lines of height 20 at spacing 1.5 give 20 + 2 x 20 x 1.5 = 80.
    float height = lineHeight + (lines.size() - 1) * lineHeight * lineSpacing;
    return {float(widest), height};
}

}  // namespace engine
