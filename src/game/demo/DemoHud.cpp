/*
 * Paints the whole HUD anew on each renderer pass from nothing but the current time. No state is
 * kept between frames: the animated parts are computed from the seconds passed in, and the names,
 * scores, level and kills are fixed sample values. Later draws cover earlier ones, so panels and
 * bars come before their text and fill.
 */
#include "game/demo/DemoHud.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TransformScope.h"

namespace game {

using namespace engine;

namespace {
const Color kInk = Color::FromHex("#3a2318");

TextStyle Style(float size, Color color, TextAnchor anchor) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.outlineColor = kInk;
    // The outline scales with the text: 8% of the size, so size 40 gets 3.2 pixels. Callers
    // override it where that does not suit.
    s.outlineWidth = size * 0.08f;
    s.anchor = anchor;
    s.alignment = TextAlignment::Left;
    s.fontStyle = FontStyle::Bold;
    return s;
}
}  // namespace

void DemoHud::Install(Scene& scene) {
    // A scene without a renderer simply gets no HUD.
    if (Renderer* renderer = scene.GetSystem<Renderer>())
        renderer->AddPass(kPassOrder, [](Canvas2D& canvas) { Draw(canvas, Time::Now()); });
}

void DemoHud::Draw(Canvas2D& canvas, double seconds) {
    DrawLeaderboard(canvas);
    DrawLevel(canvas, seconds);
    DrawStats(canvas, seconds);
    DrawCombo(canvas, seconds);
}

void DemoHud::DrawLeaderboard(Canvas2D& canvas) {
    const Rect panel{24, 24, 290, 236};
    canvas.FillRoundedRect(panel, 26, {0.1f, 0.08f, 0.16f, 0.45f});
    struct Row { const char* name; int score; bool player; };
    const Row rows[] = {{"Kitty", 1250, true}, {"Ninja", 980, false}, {"Mochi", 640, false}, {"Tofu", 415, false}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 52 pixels apart, starting at y = 42; the last starts at 198. The highlight is
        // 48 high from 4 above its row, so it ends at 242 at the latest, inside the panel's bottom
        // edge at 260.
        float y = panel.y + 18 + i * 52;
        if (rows[i].player) canvas.FillRoundedRect({panel.x + 8, y - 4, panel.w - 16, 48}, 18, Color::FromHex("#ffd34d").WithAlpha(0.9f));
        Color text = rows[i].player ? kInk : Color::White();
        TextStyle left = Style(34, text, TextAnchor::UpperLeft);
        // Dark text on the yellow highlight needs no outline; the white rows do.
        left.outlineWidth = rows[i].player ? 0 : 2.5f;
        std::string line = std::to_string(i + 1);
        line.append(". ").append(rows[i].name);
        canvas.Text(line, {panel.x + 22, y}, left);
        TextStyle right = left;
        right.anchor = TextAnchor::UpperRight;
        canvas.Text(std::to_string(rows[i].score), {panel.x + panel.w - 22, y}, right);
    }
}

void DemoHud::DrawLevel(Canvas2D& canvas, double seconds) {
    canvas.Text("等级 3", {30, 282}, Style(46, Color::White(), TextAnchor::UpperLeft));
    const Rect bar{166, 292, 148, 30};
    canvas.FillRoundedRect(bar, 15, kInk.WithAlpha(0.85f));
    // The sine is mapped to 0..1 first, so the fill sways between 0.35 and 0.65 of the bar's inner
    // width.
    float fill = 0.35f + 0.3f * float(std::sin(seconds * 0.8) * 0.5 + 0.5);
    canvas.FillRoundedRect({bar.x + 5, bar.y + 5, (bar.w - 10) * fill, bar.h - 10}, 10, Color::FromHex("#6ee07a"));
}

void DemoHud::DrawStats(Canvas2D& canvas, double seconds) {
    // Counts down from 180 in whole seconds and stays at 0 once the time is past.
    int left = std::max(0, 180 - int(seconds));
    TextStyle style = Style(40, Color::White(), TextAnchor::UpperRight);
    // A small fist icon for kills and a clock face for the time.
    canvas.FillCircle({800, 56}, 20, Color::FromHex("#ff6b57"));
    canvas.StrokeCircle({800, 56}, 20, 4, kInk);
    canvas.Text("击杀 3", {1050, 34}, style);
    canvas.FillCircle({740, 122}, 20, Color::White());
    canvas.StrokeCircle({740, 122}, 20, 4, kInk);
    canvas.Line({740, 122}, {740, 108}, 4, kInk);
    canvas.Line({740, 122}, {750, 126}, 4, kInk);
    std::string time = "剩余时间 ";
    time.append(std::to_string(left)).append("s");
    canvas.Text(time, {1050, 100}, style);
}

void DemoHud::DrawCombo(Canvas2D& canvas, double seconds) {
    // Grows and shakes for a moment after every combo step, then settles.
    double beat = std::fmod(seconds, 1.4);
    // Half a sine wave over the first 0.25 s of each 1.4 s beat: scale 1 at the start, 1.35 at
    // 0.125 s, back to 1 at 0.25 s.
    float grow = beat < 0.25 ? float(1.0 + 0.35 * std::sin(beat / 0.25 * kPi)) : 1.0f;
    float shake = beat < 0.25 ? float(std::sin(beat * 90.0) * 8.0) : 0.0f;
    // Steps with the same 1.4 s beat, so the number changes just as it pops: x2, x3, x4, x5, then
    // x2 again from 5.6 s.
    int count = 2 + int(seconds / 1.4) % 4;
    // The rightmost factor applies first: scale, then tilt, then move. Drawing around the origin
    // below therefore makes the number grow about its own centre, and the label under it tilts and
    // shakes along.
    TransformScope scope(canvas, Affine2::Translate({945 + shake, 960}) * Affine2::Rotate(-8) * Affine2::Scale(grow));
    TextStyle style = Style(92, Color::FromHex("#ffd34d"), TextAnchor::MiddleCenter);
    style.outlineWidth = 7;
    std::string combo = "x";
    combo.append(std::to_string(count));
    canvas.Text(combo, {0, 0}, style);
    TextStyle label = Style(36, Color::White(), TextAnchor::MiddleCenter);
    canvas.Text("COMBO", {0, 62}, label);
}

}  // namespace game
