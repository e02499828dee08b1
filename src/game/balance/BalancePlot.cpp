/*
 * Draws the balance figures as six bar panels, three across and two down, either as PNG pixels or
 * as SVG text. Both entry points first pick the rows of one kind with RowsOf, then derive the
 * picture size from the row count and place one panel per figure. DrawPanel and Panel are the two
 * counterparts: they compute the same bars and whiskers, one painting on a canvas, the other
 * returning markup, so a layout change has to be made in both. A figure's index ties its title
 * here to the matching entry of BalanceTable::Figures.
 */
#include "game/balance/BalancePlot.h"

#include <algorithm>
#include <cstdio>

#include "engine/image/Png.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RasterBackend.h"

namespace game {
namespace {
constexpr double kPanelWidth = 360, kLabelWidth = 120, kBarHeight = 18, kGap = 6, kTop = 70, kPanelGap = 30;
// Same order as BalanceTable::Figures, because one index picks both the title and the value; a new
// figure also needs the loops over six panels raised.
const char* kFigureTitles[] = {"knock-outs per life", "knocked out (share of lives)", "score at end of life",
                               "level at end of life", "survival (s)", "ultimates per minute"};

// Serves both printed values and SVG coordinates: 3.14159 becomes "3.14", while 123.4 becomes
// "123", so coordinates from 100 on fall on whole units.
std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, v >= 100 ? "%.0f" : "%.2f", v);
    return buffer;
}

// Works character by character, so the ampersand of an entity it has just written is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c". Quotes pass unchanged, so the result suits element
// content, not attribute values.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Keeps the order of the input. The pointers refer into `rows`, which must outlive the result and
// not be resized meanwhile.
std::vector<const BalanceTable::Row*> RowsOf(const std::vector<BalanceTable::Row>& rows, const std::string& kind) {
    std::vector<const BalanceTable::Row*> picked;
    for (const auto& r : rows)
        if (r.kind == kind) picked.push_back(&r);
    return picked;
}

// The panel's scale is the farthest whisker end, so no bar or whisker passes the full width. With
// 2 ± 1 and 4 ± 0.5 it is 4.5.
double TopOf(int index, const std::vector<const BalanceTable::Row*>& rows) {
    double top = 0;
    for (const auto* r : rows) {
        const auto s = BalanceTable::Figures(*r)[static_cast<size_t>(index)];
        top = std::max(top, s.mean + s.sd);
    }
    // Callers divide by this, so a panel without rows or with only zeros gets 1.
    return top > 0 ? top : 1;
}

void Label(engine::Canvas2D& c, const std::string& text, float x, float y, float size, engine::TextAnchor anchor,
           engine::Color color = engine::Color::FromHex("#222222")) {
    engine::TextStyle style;
    style.size = size;
    style.color = color;
    style.anchor = anchor;
    c.Text(text, {x, y}, style);
}

// Each panel has its own scale, so bar lengths compare within a panel but not between panels.
void DrawPanel(engine::Canvas2D& c, int index, float x0, float y0, const std::vector<const BalanceTable::Row*>& rows) {
    using engine::TextAnchor;
    const double top = TopOf(index, rows);
    // 360 - 120 - 40 leaves 200 pixels for the longest whisker; the last 40 make room for the
    // number printed after it.
    const float width = static_cast<float>(kPanelWidth - kLabelWidth - 40);
    const float bx = x0 + static_cast<float>(kLabelWidth);
    Label(c, kFigureTitles[index], bx, y0 + static_cast<float>(kTop) - 14, 14, TextAnchor::MiddleLeft);
    float y = y0 + static_cast<float>(kTop);
    for (const auto* r : rows) {
        const auto s = BalanceTable::Figures(*r)[static_cast<size_t>(index)];
        float bar = static_cast<float>(width * s.mean / top);
        // The lower end stops at zero so that the whisker does not run into the group names: a
        // mean of 1 with a deviation of 3 spans 0 to 4, not -2 to 4.
        float lo = static_cast<float>(width * std::max(0.0, s.mean - s.sd) / top), hi = static_cast<float>(width * (s.mean + s.sd) / top);
        float cy = y + static_cast<float>(kBarHeight) / 2;
        Label(c, r->group, bx - 6, cy, 12, TextAnchor::MiddleRight);
        c.FillRect({bx, y, bar, static_cast<float>(kBarHeight)}, engine::Color::FromHex("#5b8def"));
        // At least one pixel wide, so a group with no deviation still shows a mark at its mean.
        c.FillRect({bx + lo, cy - 1, std::max(hi - lo, 1.0f), 2}, engine::Color::FromHex("#222222"));
        c.FillRect({bx + lo, cy - 5, 1.5f, 10}, engine::Color::FromHex("#222222"));
        // Shifted left by its own thickness so that the cap ends exactly at the whisker's end.
        c.FillRect({bx + hi - 1.5f, cy - 5, 1.5f, 10}, engine::Color::FromHex("#222222"));
        Label(c, Num(s.mean), bx + std::max(bar, hi) + 4, cy, 11, TextAnchor::MiddleLeft, engine::Color::FromHex("#444444"));
        y += static_cast<float>(kBarHeight + kGap);
    }
}

// Here y counts from the top of the panel, since Svg wraps the result in a group translated by the
// row's offset, whereas x0 is already absolute.
std::string Panel(int index, double x0, const std::vector<const BalanceTable::Row*>& rows) {
    double top = 0;
    for (const auto* r : rows) {
        const auto s = BalanceTable::Figures(*r)[static_cast<size_t>(index)];
        top = std::max(top, s.mean + s.sd);
    }
    if (top <= 0) top = 1;
    // The bars may take 220 units here, 20 more than in DrawPanel.
    const double width = kPanelWidth - kLabelWidth - 20;
    std::string out = "<text x=\"" + Num(x0 + kLabelWidth) + "\" y=\"" + Num(kTop - 12) +
                      "\" font-weight=\"bold\">" + kFigureTitles[index] + "</text>\n";
    double y = kTop;
    for (const auto* r : rows) {
        const auto s = BalanceTable::Figures(*r)[static_cast<size_t>(index)];
        double bar = width * s.mean / top;
        double lo = width * std::max(0.0, s.mean - s.sd) / top, hi = width * (s.mean + s.sd) / top;
        double bx = x0 + kLabelWidth, cy = y + kBarHeight / 2;
        // SVG places text by its baseline, so 4 units are added to bring the 12 unit letters
        // roughly level with the bar's middle.
        out += "<text x=\"" + Num(bx - 6) + "\" y=\"" + Num(cy + 4) + "\" text-anchor=\"end\">" + Escape(r->group) + "</text>\n";
        out += "<rect x=\"" + Num(bx) + "\" y=\"" + Num(y) + "\" width=\"" + Num(bar) + "\" height=\"" + Num(kBarHeight) +
               "\" fill=\"#5b8def\"/>\n";
        out += "<line x1=\"" + Num(bx + lo) + "\" x2=\"" + Num(bx + hi) + "\" y1=\"" + Num(cy) + "\" y2=\"" + Num(cy) +
               "\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
        out += "<text x=\"" + Num(bx + std::max(bar, hi) + 4) + "\" y=\"" + Num(cy + 4) + "\" fill=\"#444\">" + Num(s.mean) +
               "</text>\n";
        y += kBarHeight + kGap;
    }
    return out;
}
}  // namespace

void BalancePlot::SavePng(const std::string& title, const std::vector<BalanceTable::Row>& rows, const std::string& kind,
                          const std::filesystem::path& path) {
    auto picked = RowsOf(rows, kind);
    const int columns = 3;
    // Each row takes 18 + 6 units: four rows give 4 * 24 + 70 + 30 = 196 per panel, and the image
    // becomes 2 * 196 + 60 = 452 high and 3 * 390 + 40 = 1210 wide.
    const double panelHeight = static_cast<double>(picked.size()) * (kBarHeight + kGap) + kTop + kPanelGap;
    const int width = static_cast<int>(columns * (kPanelWidth + kPanelGap) + 40);
    const int height = static_cast<int>(2 * panelHeight + 60);
    engine::OffscreenTarget target(width, height);
    engine::Canvas2D c(target.CreateBackend());
    c.BeginFrame();
    c.SetTransform(engine::Affine2::Identity());
    c.ClearOutput(engine::Color::White());
    Label(c, title, 20, 24, 18, engine::TextAnchor::MiddleLeft);
    Label(c, "bar: mean over the lives; whisker: one standard deviation either side", 20, 44, 12,
          engine::TextAnchor::MiddleLeft, engine::Color::FromHex("#555555"));
    for (int i = 0; i < 6; ++i) {
        // Panels fill row by row: index 4 has column 1 and row 1, so it starts at x = 20 + 390 =
        // 410, one panel height below the first row.
        float x0 = static_cast<float>(20 + (i % columns) * (kPanelWidth + kPanelGap));
        float y0 = static_cast<float>(20 + (i / columns) * panelHeight);
        DrawPanel(c, i, x0, y0, picked);
    }
    // The frame has to be finished before the target's pixels are read back.
    c.Finish();
    engine::Png::Save(target.ReadPixels(), path);
}

std::string BalancePlot::Svg(const std::string& title, const std::vector<BalanceTable::Row>& rows, const std::string& kind) {
    auto picked = RowsOf(rows, kind);
    const int columns = 3;
    const double panelHeight = static_cast<double>(picked.size()) * (kBarHeight + kGap) + kTop + kPanelGap;
    // The same size formula as in SavePng, so both pictures share their proportions.
    const double width = columns * (kPanelWidth + kPanelGap) + 40, height = 2 * panelHeight + 60;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += "<text x=\"20\" y=\"28\" font-size=\"18\" font-weight=\"bold\">" + Escape(title) + "</text>\n";
    out += "<text x=\"20\" y=\"46\" fill=\"#555\">bar: mean over the lives; whisker: one standard deviation either side</text>\n";
    for (int i = 0; i < 6; ++i) {
        double x0 = 20 + (i % columns) * (kPanelWidth + kPanelGap);
        double y0 = 20 + (i / columns) * panelHeight;
        out += "<g transform=\"translate(0," + Num(y0) + ")\">\n" + Panel(i, x0, picked) + "</g>\n";
    }
    return out + "</svg>\n";
}

}  // namespace game
