/*
 * Breaks a string into lines and draws it at the point of the rectangle that `alignment` names.
 * LaidOutText splits at newlines, and WrapLine fills each line with the units from BreakUnits.
 * PreferredSize and Draw both use LaidOutText, so the measured and drawn breaks agree. The layout
 * is worked out on every call and not kept.
 */
#include "engine/ui/Text.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
// Reads the character's byte count from its lead byte, as 3 for 0xE4. An invalid lead counts as 1,
// so the caller's loop still advances.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Splits a line into break units: words with their trailing space, and single wide (CJK) characters.
std::vector<std::string> BreakUnits(const std::string& line) {
    std::vector<std::string> units;
    std::string word;
    for (size_t i = 0; i < line.size();) {
        // The limit keeps a character cut off at the end of the string within the line.
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
        std::string ch = line.substr(i, n);
        i += n;
        if (n >= 3) {  // CJK and other wide scripts break anywhere
            if (!word.empty()) units.push_back(std::exchange(word, {}));
            units.push_back(ch);
        } else {
            word += ch;
            // The space stays with its word, so "go to" gives "go " and "to", and joining the
            // units restores the line.
            if (ch == " ") units.push_back(std::exchange(word, {}));
        }
    }
    if (!word.empty()) units.push_back(word);
    return units;
}

// Relies on TextAnchor running row by row from the upper left, three to a row. Value 5 is column
// 2, row 1: the right edge at half height.
Vec2 AnchorPoint(const Rect& r, TextAnchor a) {
    int i = int(a);
    float fx = (i % 3) * 0.5f;
    float fy = 1.0f - (i / 3) * 0.5f;
    return {r.x + r.w * fx, r.y + r.h * fy};
}

TextAlignment ColumnAlignment(TextAnchor a) {
    int column = int(a) % 3;
    return column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
}
}  // namespace

std::shared_ptr<Font> Text::UsedFont() const { return font ? font : Font::Default(); }

std::vector<std::string> Text::WrapLine(const std::string& line, float width, const Font& f) const {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& unit : BreakUnits(line)) {
        std::string candidate = current + unit;
        // A unit wider than the rectangle gets a line of its own and is not split; the check for
        // an empty line also prevents a blank line before it. The measured width includes trailing
        // spaces.
        if (!current.empty() && f.LineWidth(candidate, fontSize, fontStyle) > width) {
            lines.push_back(current);
            current = unit;
        } else {
            current = candidate;
        }
    }
    // Pushed even when empty, so blank lines in the text survive wrapping.
    lines.push_back(current);
    return lines;
}

std::string Text::LaidOutText() const {
    RectTransform* rect = GetRectTransform();
    auto f = UsedFont();
    if (!wrap || !rect || !f) return text;
    float width = rect->Size().x;
    std::string out;
    bool first = true;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const std::string& l : WrapLine(line, width, *f)) {
            if (!first) out += '\n';
            out += l;
            first = false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

Vec2 Text::PreferredSize() const {
    auto f = UsedFont();
    if (!f || text.empty()) return {};
    return f->Measure(LaidOutText(), fontSize, fontStyle, lineSpacing);
}

void Text::Draw(UiDrawContext& context) const {
    RectTransform* rect = GetRectTransform();
    if (!rect || text.empty()) return;
    TextStyle style;
    style.size = float(fontSize);
    style.color = DrawColor(context.alpha);
    // Scaled by the text's final alpha, so the outline fades together with the fill.
    style.outlineColor = outlineColor.WithAlpha(outlineColor.a * style.color.a);
    style.outlineWidth = outlineWidth;
    style.anchor = alignment;
    style.alignment = ColumnAlignment(alignment);
    style.fontStyle = fontStyle;
    style.lineSpacing = lineSpacing;
    style.font = font;
    context.canvas.Text(LaidOutText(), AnchorPoint(rect->LocalRect(), alignment), style);
}

}  // namespace engine::ui
