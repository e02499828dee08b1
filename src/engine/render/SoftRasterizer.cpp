/*
 * Records first and rasterises later: each fill, triangle list, path or gradient appends a Command
 * with the clip then in force and copies of its vertices or points, and Finish plays the list into
 * the pixel buffer. The image is cut into horizontal bands; each band replays the whole list in
 * order, cut to its own rows, so threads need no lock on pixels and overlaps keep their order.
 * Textures are referenced, not copied, so changing or destroying one calls Finish first. The pixel
 * buffer is up to date only after Finish.
 */
#include "engine/render/SoftRasterizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// Divides by 255, rounding to nearest, with shifts only; meant for products of two bytes
// (0..65025). For 200 * 128 = 25600: 25728 + 100 = 25828, and 25828 >> 8 = 100, where the true
// quotient is 100.39.
inline int Div255(int v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Source-over with a colour not yet multiplied by its alpha. The destination colour is weighted by
// 255 - a alone, whatever its own alpha. Red 200 at alpha 128 over black gives 100. The two early
// exits leave or replace the pixel without reading it.
inline void BlendPixel(uint8_t* d, int r, int g, int b, int a) {
    if (a <= 0) return;
    if (a >= 255) {
        d[0] = uint8_t(r);
        d[1] = uint8_t(g);
        d[2] = uint8_t(b);
        d[3] = 255;
        return;
    }
    int inv = 255 - a;
    d[0] = uint8_t(Div255(r * a + d[0] * inv));
    d[1] = uint8_t(Div255(g * a + d[1] * inv));
    d[2] = uint8_t(Div255(b * a + d[2] * inv));
    d[3] = uint8_t(a + Div255(d[3] * inv));
}

// The same blend on a whole pixel, two channels per multiply. `src` holds r, g, b and 255 (so the
// destination alpha comes out as a + dst.a * (1 - a)).
inline void Blend32(uint8_t* pixel, uint32_t src, uint32_t a) {
    uint32_t dst;
    std::memcpy(&dst, pixel, 4);
    const uint32_t inv = 255 - a;
    // Two channels share a 32-bit word, each with 16 bits of room. The weights a and 255 - a add
    // up to 255, so a channel reaches at most 65025, or 65407 with the rounding terms below, and
    // never carries into its neighbour. This holds only for a in 0..255.
    uint32_t rb = (src & 0x00ff00ffu) * a + (dst & 0x00ff00ffu) * inv;
    uint32_t ga = ((src >> 8) & 0x00ff00ffu) * a + ((dst >> 8) & 0x00ff00ffu) * inv;
    // The rounding of Div255, on both channels at once; the mask drops the bits that the shift
    // brings down from the upper channel.
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ga = ((ga + 0x00800080u + ((ga >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    const uint32_t out = rb | (ga << 8);
    std::memcpy(pixel, &out, 4);
}

#if defined(__SSE2__)
// Blend32 on four pixels at once, each with its own alpha (a 32-bit lane of `alpha`); the same
// arithmetic in 16-bit lanes, so the results are identical.
inline void Blend4(uint8_t* pixel, __m128i src, __m128i alpha) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    // Spreads each pixel's alpha over its four channels. Alphas A B C D first fill both 16-bit
    // halves of their lanes; unpacking then gives A A A A B B B B in aLo and C C C C D D D D in
    // aHi, matching the pixel order of the byte unpacks below.
    const __m128i a16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
    auto mix = [&](__m128i s, __m128i d, __m128i a) {
        // The sum is at most 65025, so it fits an unsigned 16-bit lane. The low half of each
        // product is exact, and the shifts that follow must be logical ones, since large values
        // would look negative as signed.
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, half), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = mix(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), aLo);
    const __m128i hi = mix(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), aHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(lo, hi));
}

// BlendPixel on four pixels of a texel row tinted by `tint` (r g b a in 16-bit lanes, twice), the
// same arithmetic in 16-bit lanes: transparent texels leave the pixel as it is, opaque ones replace it.
inline void TintBlend4(uint8_t* pixel, const uint8_t* texels, __m128i tint) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    // Lanes run from high to low here, so the zeros stand in the two alpha lanes.
    const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<__m128i*>(pixel));
    auto div255 = [&](__m128i v) {
        v = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    auto blend = [&](__m128i texel, __m128i d) {
        const __m128i src = div255(_mm_mullo_epi16(texel, tint));
        // Copies lane 3 of each half, the tinted alpha, into all four lanes of that half.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
        const __m128i mixed = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(src, rgbMask), a),
                                                   _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
        // Alpha was masked out of the source before the mix, so `mixed` holds only Div255(dst.a *
        // (255 - a)) there. Adding a whole gives the same alpha as BlendPixel; leaving it in the
        // mix would have multiplied it by itself.
        return _mm_add_epi16(mixed, _mm_andnot_si128(rgbMask, a));
    };
    const __m128i lo = blend(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = blend(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(dst, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(lo, hi));
}
#endif

inline int Clamp255(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5f); }

// ceil for the range of pixel coordinates, without a libm call.
inline int CeilInt(float v) {
    // The cast cuts toward zero, so only positive fractions need a step up: 2.3 becomes 2, then 3,
    // while -2.3 becomes -2, already its ceiling. FloorInt mirrors this for negative fractions.
    // Values must fit an int, which is why callers limit huge coordinates first.
    int i = int(v);
    return i + (float(i) < v);
}

inline int FloorInt(float v) {
    int i = int(v);
    return i - (float(i) > v);
}

// Keeps the bytes in memory order, so copying the value back writes r, g, b, a on any byte order.
inline uint32_t Pack(const uint8_t rgba[4]) {
    uint32_t value;
    std::memcpy(&value, rgba, 4);
    return value;
}

// One triangle edge in a canonical direction (smaller y first, then smaller x), so two triangles
// sharing it compute bit-identical crossings.
struct Edge {
    float px, py, slope;
    Edge(float ax, float ay, float bx, float by) {
        if (ay > by || (ay == by && ax > bx)) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        px = ax;
        py = ay;
        // A horizontal edge has no slope to divide for. Triangle never asks one for a crossing,
        // because the row centres it visits lie at or below the top vertex and above the bottom
        // one.
        slope = by != ay ? (bx - ax) / (by - ay) : 0.0f;
    }
    float At(float y) const { return px + slope * (y - py); }
};

// Plane equations of the interpolated attributes: value = base + dx * x + dy * y (r g b a u v).
struct Gradient {
    // x and y are pixel centres in the image; u and v are in texels, already multiplied by the
    // texture size.
    float base[6] = {}, dx[6] = {}, dy[6] = {};
    // These pick the path in Span. uniformRgb ignores alpha, uniformColor includes it, and scaled
    // means texels and pixels do not line up one to one, so samples must be filtered.
    bool uniformColor = false, uniformRgb = false, scaled = false;
    float At(int i, float x, float y) const { return base[i] + dx[i] * x + dy[i] * y; }
};

// Only the height is held at zero or above; the width passes through, and Band::Run skips the
// command if either is not positive.
SoftRasterizer::ClipRect Intersect(const SoftRasterizer::ClipRect& c, int y0, int y1) {
    int top = std::max(c.y, y0), bottom = std::min(c.y + c.h, y1);
    return {c.x, top, c.w, std::max(0, bottom - top)};
}
}  // namespace

// ---------------------------------------------------------------- one band of rows

class SoftRasterizer::Band {
public:
    // Owns the rows [y0, y1). All drawing is cut to them, which is what lets several bands run at
    // the same time.
    Band(int y0, int y1) : y0_(y0), y1_(y1) {}
    void Run(const SoftRasterizer& r);
    // Run, timed: the busiest bands of the last frame are handed out first in the next one.
    void RunTimed(const SoftRasterizer& r);
    double LastCost() const { return lastCost_; }

private:
    void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SoftTexture* tex);
    void Span(int y, int x0, int x1, const Gradient& g, const SoftTexture* tex);
    void Path(const Command& cmd, const SoftRasterizer& r);
    void AddEdge(float x0, float y0, float x1, float y1, float left, float right);
    void AccumulateRow(const PathEdge& e, int row, float originX);
    void BlendCoverageRow(int row, int x0, int x1, const uint8_t rgba[4]);
    void Rect(const Command& cmd);
    void Radial(const Command& cmd);

    int y0_, y1_;
    // Seconds taken by the latest RunTimed. Zero until then, and it stays zero when Finish uses
    // plain Run.
    double lastCost_ = 0;
    uint8_t* pixels_ = nullptr;
    int pitch_ = 0;
    // Clip of the command being played, already cut to this band's rows.
    ClipRect clip_;
    // Signed coverage changes for one row of a path. All cells are zero between rows:
    // BlendCoverageRow clears what AccumulateRow wrote.
    std::vector<float> cover_;
    // Column ranges [first, second) written in the current row, one per edge, unsorted and
    // possibly overlapping.
    std::vector<std::pair<int, int>> touched_;
    // Points into edges_, so edges_ must not grow or be reordered while rows are walked.
    std::vector<const PathEdge*> active_;
    std::vector<PathEdge> edges_;
};

void SoftRasterizer::Band::Run(const SoftRasterizer& r) {
    pixels_ = r.pixels_;
    pitch_ = r.pitch_;
    for (const Command& cmd : r.commands_) {
        clip_ = Intersect(cmd.clip, y0_, y1_);
        if (clip_.w <= 0 || clip_.h <= 0) continue;
        switch (cmd.kind) {
        case Command::Kind::Rect: Rect(cmd); break;
        case Command::Kind::Radial: Radial(cmd); break;
        case Command::Kind::Path: Path(cmd, r); break;
        case Command::Kind::Triangles:
            // Indices need no check here: DrawTriangles dropped triangles with a bad index and
            // shifted the rest to their place in the shared vertex list.
            for (size_t i = cmd.first; i + 2 < cmd.first + cmd.count; i += 3)
                Triangle(r.vertices_[size_t(r.indices_[i])], r.vertices_[size_t(r.indices_[i + 1])],
                         r.vertices_[size_t(r.indices_[i + 2])], cmd.texture);
            break;
        }
    }
}

void SoftRasterizer::Band::RunTimed(const SoftRasterizer& r) {
    const auto start = std::chrono::steady_clock::now();
    Run(r);
    lastCost_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SoftRasterizer::Band::Rect(const Command& cmd) {
    int x0 = std::max(cmd.x0, clip_.x), y0 = std::max(cmd.y0, clip_.y);
    int x1 = std::min(cmd.x1, clip_.x + clip_.w), y1 = std::min(cmd.y1, clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1) return;
    // Stored over the old pixels, alpha included, with no blend. The 32-bit writes below expect
    // rows that start on a four-byte boundary.
    uint32_t value = Pack(cmd.rgba);
    for (int row = y0; row < y1; ++row)
        std::fill_n(reinterpret_cast<uint32_t*>(pixels_ + size_t(row) * pitch_) + x0, x1 - x0, value);
}

// Takes each pixel's offset from the centre back through the inverse matrix into a unit disc,
// where distance 1 is the rim whatever the ellipse's shape or tilt. Colour and alpha then depend
// on that distance alone and come from a table built once per call.
void SoftRasterizer::Band::Radial(const Command& cmd) {
    const float cx = cmd.radial[0], cy = cmd.radial[1];
    const float ia = cmd.radial[2], ib = cmd.radial[3], ic = cmd.radial[4], id = cmd.radial[5];
    const float rim = cmd.radial[6];  // half a pixel in unit-disc units
    // Squared radius of the disc widened by half a pixel for the soft rim; nothing is drawn beyond
    // it.
    const float reach2 = (1 + rim) * (1 + rim);
    const int y0 = std::max(cmd.y0, clip_.y), y1 = std::min(cmd.y1, clip_.y + clip_.h);
    const int clipLeft = std::max(cmd.x0, clip_.x), clipRight = std::min(cmd.x1, clip_.x + clip_.w);
    if (y0 >= y1 || clipLeft >= clipRight) return;
    // Colour by squared distance from a table (no square root per pixel).
    constexpr int kSteps = 256;
    // The index is proportional to the squared distance, and the extra last entry stands for the
    // outer end of the soft rim. For a circle of radius 5, rim is 0.1 and reach2 is 1.21, so
    // distance 1 lands at int(256 / 1.21) = 211.
    uint32_t colour[kSteps + 1];
    uint8_t alpha[kSteps + 1];
    // With an outer alpha of 0 the gradient itself reaches zero at the rim, so no extra edge
    // smoothing is applied.
    const bool fadesOut = cmd.outer[3] == 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = std::sqrt(reach2 * float(i) / kSteps), k = std::min(t, 1.0f);
        uint8_t c[4];
        for (int j = 0; j < 4; ++j) c[j] = uint8_t(cmd.rgba[j] + (cmd.outer[j] - cmd.rgba[j]) * k + 0.5f);
        float a = c[3];
        // Smooths the rim over one pixel: the factor is 1 at distance 1 - rim, 0.5 at 1 and 0 at 1
        // + rim.
        if (!fadesOut && t > 1 - rim) a *= std::clamp((1 + rim - t) / (2 * rim), 0.0f, 1.0f);
        alpha[i] = uint8_t(a + 0.5f);
        // Alpha goes into its own table; the blend functions expect 255 in the colour's fourth
        // byte.
        c[3] = 255;
        colour[i] = Pack(c);
    }
    const float scale = float(kSteps) / reach2;
    const float qa = ia * ia + ib * ib;
    for (int row = y0; row < y1; ++row) {
        const float py = row + 0.5f - cy;
        // |u|^2 along the row is qa*px^2 + qb*px + qc with px the offset from the centre.
        const float qb = 2 * py * (ia * ic + ib * id), qc = py * py * (ic * ic + id * id) - reach2;
        // The roots are where the row enters and leaves the widened disc. Without two distinct
        // roots the row misses it, and qa must be positive for the divisions below.
        const float disc = qb * qb - 4 * qa * qc;
        if (disc <= 0 || qa <= 0) continue;
        const float root = std::sqrt(disc);
        // Turns the roots into half-open columns of pixels whose centres lie between them, so the
        // loops below need no inside test.
        const int first = std::max(CeilInt(cx + (-qb - root) / (2 * qa) - 0.5f), clipLeft);
        const int last = std::min(CeilInt(cx + (-qb + root) / (2 * qa) - 0.5f), clipRight);
        if (first >= last) continue;
        const float px = first + 0.5f - cx;
        float ux = ia * px + ic * py, uy = ib * px + id * py;
        uint8_t* d = pixels_ + size_t(row) * pitch_ + size_t(first) * 4;
        int x = first;
#if defined(__SSE2__)
        // Four at a time: a blend at alpha 0 keeps the pixel and at 255 writes the colour, exactly.
        for (; x + 4 <= last; x += 4, d += 16) {
            alignas(16) uint32_t src[4], a[4];
            for (int k = 0; k < 4; ++k, ux += ia, uy += ib) {
                // Rounding at the ends of the row can push the index just past the table, hence
                // the limit.
                const int i = std::min(int((ux * ux + uy * uy) * scale), kSteps);
                src[k] = colour[i];
                a[k] = alpha[i];
            }
            // The inner loop has already moved ux and uy on by four pixels, so skipping the blend
            // keeps them in step with x.
            if ((a[0] | a[1] | a[2] | a[3]) == 0) continue;
            Blend4(d, _mm_load_si128(reinterpret_cast<const __m128i*>(src)),
                   _mm_load_si128(reinterpret_cast<const __m128i*>(a)));
        }
#endif
        for (; x < last; ++x, d += 4, ux += ia, uy += ib) {
            const int i = std::min(int((ux * ux + uy * uy) * scale), kSteps);
            const uint8_t a = alpha[i];
            if (a == 0) continue;
            if (a == 255) std::memcpy(d, &colour[i], 4);
            else Blend32(d, colour[i], a);
        }
    }
}

// Fills the pixels whose centres lie inside, row by row between the long edge (top to bottom
// vertex) and one of the two short ones. Rows and columns are half-open and shared edges give
// identical crossings, so neighbouring triangles neither overlap nor leave a gap, which would show
// with translucent colours.
void SoftRasterizer::Band::Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                    const SoftTexture* tex) {
    auto before = [](const SDL_Vertex* l, const SDL_Vertex* r) {
        return l->position.y < r->position.y || (l->position.y == r->position.y && l->position.x < r->position.x);
    };
    const SDL_Vertex *p0 = &a, *p1 = &b, *p2 = &c;
    // Three compare-and-swap steps sort the vertices by y, then x. Colours and texture coordinates
    // follow, as only pointers move.
    if (before(p1, p0)) std::swap(p0, p1);
    if (before(p2, p1)) std::swap(p1, p2);
    if (before(p1, p0)) std::swap(p0, p1);
    const float x0 = p0->position.x, y0 = p0->position.y;
    const float x1 = p1->position.x, y1 = p1->position.y;
    const float x2 = p2->position.x, y2 = p2->position.y;
    const float minX = std::min(x0, std::min(x1, x2)), maxX = std::max(x0, std::max(x1, x2));
    if (maxX < float(clip_.x) || minX > float(clip_.x + clip_.w)) return;
    // A centre exactly on the top is in, one on the bottom is out: y0 = 2.5 starts at row 2, y0 =
    // 2.6 at row 3, and y2 = 4.5 ends after row 3.
    const int rowBegin = std::max(CeilInt(y0 - 0.5f), clip_.y);
    const int rowEnd = std::min(CeilInt(y2 - 0.5f), clip_.y + clip_.h);
    if (rowBegin >= rowEnd) return;
    // Twice the signed area. Its sign tells the side of the middle vertex, and it is the divisor
    // of the plane equations, so slivers near zero are dropped.
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-6f) return;

    Gradient g;
    auto sameRgb = [](const SDL_Color& l, const SDL_Color& r) { return l.r == r.r && l.g == r.g && l.b == r.b; };
    g.uniformRgb = sameRgb(a.color, b.color) && sameRgb(b.color, c.color);
    g.uniformColor = g.uniformRgb && a.color.a == b.color.a && b.color.a == c.color.a;
    const float inv = 1.0f / area;
    auto plane = [&](int i, float f0, float f1, float f2) {
        // Solves for the one plane through the three vertex values, using the two edges from p0;
        // base is that plane's value at pixel coordinate (0, 0).
        g.dx[i] = ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) * inv;
        g.dy[i] = ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) * inv;
        g.base[i] = f0 - g.dx[i] * x0 - g.dy[i] * y0;
    };
    auto flat = [&](int i, float f) {
        g.dx[i] = g.dy[i] = 0;
        g.base[i] = f;
    };
    const SDL_Color &c0 = p0->color, &c1 = p1->color, &c2 = p2->color;
    // Equal values are stored directly, so rounding in the plane equations cannot tint a flat
    // colour.
    if (g.uniformRgb) {
        flat(0, c0.r);
        flat(1, c0.g);
        flat(2, c0.b);
    } else {
        plane(0, c0.r, c1.r, c2.r);
        plane(1, c0.g, c1.g, c2.g);
        plane(2, c0.b, c1.b, c2.b);
    }
    if (g.uniformColor) flat(3, c0.a);
    else plane(3, c0.a, c1.a, c2.a);
    g.scaled = false;
    if (tex) {
        const float tw = float(tex->w), th = float(tex->h);
        plane(4, p0->tex_coord.x * tw, p1->tex_coord.x * tw, p2->tex_coord.x * tw);
        plane(5, p0->tex_coord.y * th, p1->tex_coord.y * th, p2->tex_coord.y * th);
        // dx[4] and dy[5] are texels per pixel along each axis, and the other two show rotation or
        // skew. An image 64 texels wide drawn 65 pixels wide gives 0.985 and counts as unscaled;
        // at 66 it gives 0.970 and is filtered. A mirrored image has -1 and is filtered too.
        g.scaled = std::fabs(g.dx[4] - 1) > 0.02f || std::fabs(g.dy[5] - 1) > 0.02f || std::fabs(g.dy[4]) > 0.02f ||
                   std::fabs(g.dx[5]) > 0.02f;
    }

    const Edge longEdge(x0, y0, x2, y2), upper(x0, y0, x1, y1), lower(x1, y1, x2, y2);
    const bool longOnLeft = area > 0;  // the middle vertex lies right of the long edge (y down)
    const int clipLeft = clip_.x, clipRight = clip_.x + clip_.w;
    for (int row = rowBegin; row < rowEnd; ++row) {
        const float yc = row + 0.5f;
        // Above the middle vertex the upper short edge bounds the row, from its height down the
        // lower one.
        const Edge& shortEdge = yc < y1 ? upper : lower;
        float xl = longEdge.At(yc), xr = shortEdge.At(yc);
        if (!longOnLeft) std::swap(xl, xr);
        // The same centre rule as for rows, so a pixel centre on a shared edge goes to the
        // triangle on its right.
        const int first = std::max(CeilInt(xl - 0.5f), clipLeft);
        const int last = std::min(CeilInt(xr - 0.5f), clipRight);
        if (first < last) Span(row, first, last, g, tex);
    }
}

// Draws the pixels [x0, x1) of row y, which the caller has already clipped. Two quick paths cover
// untextured spans of one rgb and unscaled images of one colour; the rest goes through the general
// loop. All of them start from the values at the first pixel's centre.
void SoftRasterizer::Band::Span(int y, int x0, int x1, const Gradient& g, const SoftTexture* tex) {
    uint8_t* d = pixels_ + size_t(y) * pitch_ + size_t(x0) * 4;
    const float yc = y + 0.5f, xc = x0 + 0.5f;
    const int n = x1 - x0;
    if (!tex && g.uniformRgb) {
        const uint8_t rgb[4] = {uint8_t(Clamp255(g.base[0])), uint8_t(Clamp255(g.base[1])),
                                uint8_t(Clamp255(g.base[2])), 255};
        const uint32_t packed = Pack(rgb);
        // Only alpha can vary here, as on the soft edges of a shape, so it is stepped along the
        // row while the packed colour stays fixed.
        float a = g.At(3, xc, yc);
        for (int i = 0; i < n; ++i, d += 4, a += g.dx[3]) {
            const int ai = Clamp255(a);
            if (ai >= 255) std::memcpy(d, &packed, 4);
            else if (ai > 0) Blend32(d, packed, uint32_t(ai));
        }
        return;
    }
    if (tex && !g.scaled && g.uniformColor) {
        // Text and unscaled images: one texel per pixel along the row, one colour.
        const int cr = Clamp255(g.base[0]), cg = Clamp255(g.base[1]), cb = Clamp255(g.base[2]);
        const int ca = Clamp255(g.base[3]);
        // One texel row serves the whole span, since an unscaled image has next to no rotation. An
        // image placed at y = 10 has its first centre at 10.5, which maps to 0.5 and so to texel
        // row 0.
        const int v = std::clamp(int(g.At(5, xc, yc)), 0, tex->h - 1);
        int u = int(g.At(4, xc, yc));
        const uint8_t* row = &tex->rgba[size_t(v) * tex->w * 4];
        // Only the visible part of the texel row (columns past the ends repeat the edge texels).
        const auto [lo, hi] = tex->visible[size_t(v)];
        // Pixel i shows texel u + i, so the visible columns [lo, hi) become pixels [lo - u, hi -
        // u): lo = 5 with u = 2 starts at pixel 3. If the edge texel itself is visible, the pixels
        // beyond it repeat it and must stay in. A fully transparent row holds {w, 0}, which makes
        // begin exceed end.
        const int begin = lo == 0 ? 0 : std::max(0, lo - u), end = hi == tex->w ? n : std::min(n, hi - u);
        if (begin >= end) return;
        d += size_t(begin) * 4;
        u += begin;
        int i = begin;
#if defined(__SSE2__)
        // Arguments run from the highest lane down, so from the lowest lane up this reads r, g, b,
        // a, twice, matching the unpacked texels.
        const __m128i tint = _mm_set_epi16(short(ca), short(cb), short(cg), short(cr), short(ca), short(cb),
                                           short(cg), short(cr));
#endif
        while (i < end) {
#if defined(__SSE2__)
            // Four at a time only while all four texels lie inside the row; columns past either
            // end need the clamp further down.
            if (u >= 0 && i + 4 <= end && u + 4 <= tex->w) {
                const uint8_t* t = row + size_t(u) * 4;
                const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
                // Bits 3, 7, 11 and 15 belong to the four alpha bytes. When all are set the group
                // is fully transparent and the pixels stay untouched.
                const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(texels, _mm_setzero_si128())) & 0x8888;
                if (clear != 0x8888) TintBlend4(d, t, tint);
                i += 4;
                d += 16;
                u += 4;
                continue;
            }
#endif
            const uint8_t* t = row + size_t(std::clamp(u, 0, tex->w - 1)) * 4;
            if (t[3] != 0)
                BlendPixel(d, Div255(cr * t[0]), Div255(cg * t[1]), Div255(cb * t[2]), Div255(ca * t[3]));
            ++i;
            d += 4;
            ++u;
        }
        return;
    }
    float c[6];
    // All six values at the first centre, then moved by their x slope per pixel. Without a texture
    // u and v are simply 0.
    for (int i = 0; i < 6; ++i) c[i] = g.At(i, xc, yc);
    for (int i = 0; i < n; ++i, d += 4) {
        int r = Clamp255(c[0]), gg = Clamp255(c[1]), b = Clamp255(c[2]), a = Clamp255(c[3]);
        if (tex) {
            uint8_t t[4];
            if (g.scaled) {
                // Bilinear between the four texels around the sample point.
                float u = std::clamp(c[4] - 0.5f, 0.0f, float(tex->w - 1));
                // Texel centres lie at half coordinates, hence the 0.5: a coordinate of 3.5 hits
                // texel 3 exactly. The clamp repeats the edge texels outside the image.
                float v = std::clamp(c[5] - 0.5f, 0.0f, float(tex->h - 1));
                int u0 = int(u), v0 = int(v);
                int u1 = std::min(u0 + 1, tex->w - 1), v1 = std::min(v0 + 1, tex->h - 1);
                // Weights in 1/256 steps: a coordinate of 3.75 gives u = 3.25, so u0 = 3 and fu =
                // 64, a quarter of the next texel. The horizontal and vertical weights each add up
                // to 256, so the combined result is divided by 65536, the shift by 16.
                int fu = int((u - u0) * 256), fv = int((v - v0) * 256);
                const uint8_t* t00 = &tex->rgba[(size_t(v0) * tex->w + u0) * 4];
                const uint8_t* t10 = &tex->rgba[(size_t(v0) * tex->w + u1) * 4];
                const uint8_t* t01 = &tex->rgba[(size_t(v1) * tex->w + u0) * 4];
                const uint8_t* t11 = &tex->rgba[(size_t(v1) * tex->w + u1) * 4];
                for (int k = 0; k < 4; ++k) {
                    int top = t00[k] * (256 - fu) + t10[k] * fu;
                    int bottom = t01[k] * (256 - fu) + t11[k] * fu;
                    t[k] = uint8_t((top * (256 - fv) + bottom * fv) >> 16);
                }
            } else {
                // One texel per pixel but varying vertex colours: the nearest texel is enough.
                int u = std::clamp(int(c[4]), 0, tex->w - 1), v = std::clamp(int(c[5]), 0, tex->h - 1);
                std::memcpy(t, &tex->rgba[(size_t(v) * tex->w + u) * 4], 4);
            }
            r = Div255(r * t[0]);
            gg = Div255(gg * t[1]);
            b = Div255(b * t[2]);
            a = Div255(a * t[3]);
        }
        BlendPixel(d, r, gg, b, a);
        for (int k = 0; k < 6; ++k) c[k] += g.dx[k];
    }
}

// Area coverage in the manner of font rasterisers: every edge adds, per pixel row, the signed area it
// covers to a row of cells; a running sum along the row then gives each pixel's winding coverage.
void SoftRasterizer::Band::AccumulateRow(const PathEdge& e, int row, float originX) {
    // Only the part of the edge within this pixel row counts. xa and xb are its ends in columns
    // from originX, and d is its height, signed by the direction the contour runs in.
    const float top = std::max(float(row), e.y0), bottom = std::min(float(row + 1), e.y1);
    const float dy = bottom - top;
    if (dy <= 0) return;
    float xa = e.x0 + (top - e.y0) * e.dxdy - originX;
    float xb = xa + e.dxdy * dy;
    const float d = dy * e.dir;
    if (xa > xb) std::swap(xa, xb);
    // Edges were clipped to the left border already; this catches rounding that would index before
    // the first cell.
    xa = std::max(xa, 0.0f);
    float* a = cover_.data();
    const int ia = int(xa);  // xa >= 0: truncation is floor
    const float xaFloor = float(ia);
    const int ib = CeilInt(xb);
    touched_.emplace_back(ia, ib + 1);
    // The edge stays within one column. A vertical edge at 2.25 over the full row has mid = 0.25:
    // cell 2 gets 0.75 and cell 3 gets 0.25, so the running sum is 0.75 in pixel 2, the share
    // right of the edge, and 1 from there on.
    if (ib <= ia + 1) {
        float mid = 0.5f * (xa + xb) - xaFloor;
        a[ia] += d - d * mid;
        a[ia + 1] += d * mid;
        return;
    }
    // The edge crosses several columns, covering a share s of its height in each full one; a0 and
    // am are the small triangles in the first and last. From 0.5 to 2.5 with d = 1 the cells get
    // 0.0625, 0.4375, 0.4375 and 0.0625, which run up to 0.0625, 0.5, 0.9375 and 1.
    const float s = 1.0f / (xb - xa);
    const float fa = xa - xaFloor;
    const float a0 = 0.5f * s * (1 - fa) * (1 - fa);
    const float fb = xb - float(ib) + 1;
    const float am = 0.5f * s * fb * fb;
    a[ia] += d * a0;
    if (ib == ia + 2) {
        a[ia + 1] += d * (1 - a0 - am);
    } else {
        const float a1 = s * (1.5f - fa);
        a[ia + 1] += d * (a1 - a0);
        for (int i = ia + 2; i < ib - 1; ++i) a[i] += d * s;
        const float a2 = a1 + float(ib - ia - 3) * s;
        // Takes what is left, so all shares add up to d and the sum right of the edge is the
        // edge's full height.
        a[ib - 1] += d * (1 - a2 - am);
    }
    a[ib] += d * am;
}

namespace {
// Touched ranges per row are few (two to a handful): insertion sort beats std::sort's set-up.
void SortRanges(std::vector<std::pair<int, int>>& ranges) {
    if (ranges.size() > 16) {
        std::sort(ranges.begin(), ranges.end());
        return;
    }
    for (size_t i = 1; i < ranges.size(); ++i) {
        const std::pair<int, int> v = ranges[i];
        size_t j = i;
        for (; j > 0 && v < ranges[j - 1]; --j) ranges[j] = ranges[j - 1];
        ranges[j] = v;
    }
}

// Pixels [from, to) of a row at one coverage.
inline void CoverRun(uint8_t* d, int count, float c, int alpha, uint32_t packed) {
    // Float sums may stop just short of 1, so nearly full coverage at full alpha is stored as
    // opaque instead of letting the background shine through.
    if (c >= 0.998f && alpha >= 255) {
        std::fill_n(reinterpret_cast<uint32_t*>(d), count, packed);
        return;
    }
    // Coverage can exceed 1 where contours of the same direction overlap; the limit keeps alpha
    // within what the blends accept.
    const uint32_t a = uint32_t(std::min(c, 1.0f) * float(alpha) + 0.5f);
    if (a == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i src = _mm_set1_epi32(int(packed)), runAlpha = _mm_set1_epi32(int(a));
    for (; i + 4 <= count; i += 4, d += 16) Blend4(d, src, runAlpha);
#endif
    for (; i < count; ++i, d += 4) Blend32(d, packed, a);
}
}  // namespace

// Turns the row's cells into coverage by a running sum and blends the colour with it. Columns
// count from x0. It leaves the cells and touched_ empty, as the next row needs.
void SoftRasterizer::Band::BlendCoverageRow(int row, int x0, int x1, const uint8_t rgba[4]) {
    uint8_t* line = pixels_ + size_t(row) * pitch_ + size_t(x0) * 4;
    const int alpha = rgba[3];
    const uint8_t opaque[4] = {rgba[0], rgba[1], rgba[2], 255};
    const uint32_t packed = Pack(opaque);
    const int width = x1 - x0;
    const float falpha = float(alpha);
    // Between touched cells the running sum is constant: such runs are skipped, filled or blended whole.
    auto run = [&](int from, int to, float acc) {
        from = std::max(from, 0);
        to = std::min(to, width);
        if (from >= to) return;
        // The sign is dropped, so a contour fills the same in either direction, while an inner
        // contour running the opposite way cancels the outer one and leaves a hole.
        const float c = std::fabs(acc);
        if (c >= 0.002f) CoverRun(line + size_t(from) * 4, to - from, c, alpha, packed);
    };
    SortRanges(touched_);
    float* cells = cover_.data();
    float acc = 0;
    int pos = 0;
    const size_t count = touched_.size();
    size_t k = 0;
    while (k < count) {
        const int start = touched_[k].first;
        int end = touched_[k].second;
        // Joins ranges that overlap or touch, so each cell is added once: [2,4), [3,6) and [9,11)
        // become [2,6) and [9,11).
        for (++k; k < count && touched_[k].first <= end; ++k) end = std::max(end, touched_[k].second);
        // Fills the gap since the previous block, where no edge changed the sum.
        run(pos, start, acc);
        const int visibleEnd = std::min(end, width);
        int i = start;
        uint8_t* d = line + size_t(start) * 4;
        if (alpha >= 255) {
            for (; i < visibleEnd; ++i, d += 4) {
                acc += cells[i];
                cells[i] = 0;
                const float c = std::fabs(acc);
                if (c < 0.002f) continue;
                // Full coverage is stored here, so c is below 1 in the blend and needs no limit,
                // unlike in the translucent loop.
                if (c >= 0.998f) std::memcpy(d, &packed, 4);
                else if (uint32_t a = uint32_t(c * falpha + 0.5f)) Blend32(d, packed, a);
            }
        } else {
            for (; i < visibleEnd; ++i, d += 4) {
                acc += cells[i];
                cells[i] = 0;
                const float c = std::fabs(acc);
                if (c < 0.002f) continue;
                if (uint32_t a = uint32_t(std::min(c, 1.0f) * falpha + 0.5f)) Blend32(d, packed, a);
            }
        }
        // Cells right of the drawn width are not shown but must still be cleared, or they would
        // leak into a later row or path.
        for (; i < end; ++i) {
            acc += cells[i];
            cells[i] = 0;
        }
        pos = end;
    }
    run(pos, width, acc);
    touched_.clear();
}

// Adds one contour edge to edges_, cut to the columns [left, right], pointing downwards with its
// first direction kept in `dir`. Horizontal edges cover no height and are dropped.
void SoftRasterizer::Band::AddEdge(float x0, float y0, float x1, float y1, float left, float right) {
    if (y0 == y1) return;
    // Split at the left and right clip columns so clamping x keeps the coverage right of `left` exact.
    for (float cut : {left, right}) {
        if ((x0 < cut && x1 > cut) || (x0 > cut && x1 < cut)) {
            // Each half then lies on one side of the cut. With left = 0, the edge (-2, 0) to (2,
            // 4) splits at y = 2, and the clamp below turns its first half into a vertical edge at
            // x = 0 that still contributes its full height.
            float t = (cut - x0) / (x1 - x0);
            float ym = y0 + (y1 - y0) * t;
            AddEdge(x0, y0, cut, ym, left, right);
            AddEdge(cut, ym, x1, y1, left, right);
            return;
        }
    }
    x0 = std::clamp(x0, left, right);
    x1 = std::clamp(x1, left, right);
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    // y1 is greater than y0 here: level edges returned at the top, also in the recursive calls.
    edges_.push_back({x0, y0, x1, y1, dir, (x1 - x0) / (y1 - y0)});
}

// Walks the rows from top to bottom with a list of the edges crossing each one, adding their
// coverage and blending row by row. The contours are cut anew in each band, from points shared
// read-only between them.
void SoftRasterizer::Band::Path(const Command& cmd, const SoftRasterizer& r) {
    const int y0 = std::max(cmd.y0, clip_.y), y1 = std::min(cmd.y1, clip_.y + clip_.h);
    if (y0 >= y1) return;
    const int x0 = cmd.x0, x1 = cmd.x1;
    // One column beyond the drawn range, so edges clamped to the right border leave the visible
    // pixels alone.
    const float left = float(x0), right = float(x1) + 1;
    edges_.clear();
    for (size_t k = cmd.first; k < cmd.first + cmd.count; ++k) {
        const Vec2* c = r.points_.data() + r.contours_[k].first;
        const size_t n = r.contours_[k].second;
        for (size_t i = 0; i < n; ++i) {
            // The last point joins the first, so contours need no closing point. Edges outside to
            // the left are kept, because they decide whether the row starts inside the shape.
            const Vec2 a = c[i], b = c[i + 1 < n ? i + 1 : 0];
            if (std::max(a.y, b.y) <= float(y0) || std::min(a.y, b.y) >= float(y1)) continue;  // not in this band
            AddEdge(a.x, a.y, b.x, b.y, left, right);
        }
    }
    if (edges_.empty()) return;
    // Sorted by top, so one forward pass brings each edge in when its row comes.
    std::sort(edges_.begin(), edges_.end(), [](const PathEdge& l, const PathEdge& e) { return l.y0 < e.y0; });
    const PathEdge* edges = edges_.data();
    const size_t edgeCount = edges_.size();
    // For a width W, clamped edges reach cell W + 1, and the single-column case in AccumulateRow
    // also writes the cell after it, W + 2; hence W + 3 cells. New cells start at zero and old
    // ones were left at zero.
    if (cover_.size() < size_t(x1 - x0) + 3) cover_.resize(size_t(x1 - x0) + 3, 0.0f);
    active_.clear();
    touched_.clear();
    size_t next = 0;
    for (int row = y0; row < y1; ++row) {
        while (next < edgeCount && edges[next].y0 < float(row + 1)) {
            if (edges[next].y1 > float(row)) active_.push_back(&edges[next]);
            ++next;
        }
        // Must come before accumulating: an edge that ended above this row has nothing left to
        // add.
        std::erase_if(active_, [row](const PathEdge* e) { return e->y1 <= float(row); });
        if (active_.empty()) continue;
        for (const PathEdge* e : active_) AccumulateRow(*e, row, left);
        BlendCoverageRow(row, x0, x1, cmd.rgba);
    }
}

// ---------------------------------------------------------------- worker threads

class SoftRasterizer::Pool {
public:
    // Workers take the indices 1 and up; index 0 belongs to the thread that calls Run.
    explicit Pool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Loop(i + 1); });
    }
    ~Pool() {
        {
            // Set under the lock, so a worker between testing the condition and going to sleep
            // cannot miss it.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // Runs job(0..n-1): job 0 on the calling thread, the others on the workers; returns when all are done.
    void Run(const std::function<void(int)>& job) {
        {
            std::lock_guard lock(mutex_);
            // Only a pointer to the caller's function. It stays valid because Run does not return
            // before all workers are done with it. Run must not be entered by two threads at once,
            // as they would share this slot.
            job_ = &job;
            pending_ = int(threads_.size());
            // A new number marks a new job. A worker compares it with the last one it saw, so it
            // runs each job once, ignores spurious wake-ups, and still joins in if its thread
            // started late.
            ++generation_;
        }
        wake_.notify_all();
        job(0);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    void Loop(int index) {
        uint64_t seen = 0;
        while (true) {
            const std::function<void(int)>* job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
            }
            (*job)(index);
            std::lock_guard lock(mutex_);
            // Counted down under the lock that Run waits with, so the last worker's signal is not
            // lost.
            if (--pending_ == 0) done_.notify_one();
        }
    }
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t generation_ = 0;
    int pending_ = 0;
    bool stop_ = false;
};

// ---------------------------------------------------------------- recording

SoftRasterizer::SoftRasterizer(uint8_t* pixels, int width, int height, int pitch, int threads)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), clip_{0, 0, width, height} {
    // Zero or less picks a count: half the cores, from 1 to 8, for images of at least 512 * 512
    // pixels, otherwise one thread. 8 cores and 1080x1920 give 4. An unknown core count is
    // reported as 0 and becomes 1.
    if (threads <= 0) {
        int cores = int(std::thread::hardware_concurrency());
        threads = width * height >= 512 * 512 ? std::clamp(cores / 2, 1, 8) : 1;
    }
    // More bands than threads: busy parts of the frame (the HUD, a crowd) are shared out.
    int bands = threads > 1 ? threads * 4 : 1;
    for (int i = 0; i < bands; ++i) {
        // Neighbouring bands share the same rounded bound, so rows are neither missed nor doubled:
        // 100 rows in 8 bands split at 0, 12, 25, 37, 50 and so on. With fewer rows than bands
        // some are empty and draw nothing.
        bands_.push_back(std::make_unique<Band>(height * i / bands, height * (i + 1) / bands));
        order_.push_back(size_t(i));
    }
    // One fewer than the thread count, since the caller works too.
    if (threads > 1) pool_ = std::make_unique<Pool>(threads - 1);
}

// Defined here, where Band and Pool are complete types that can be deleted. Commands not yet
// played by Finish are dropped.
SoftRasterizer::~SoftRasterizer() = default;

// Notes for each row the columns [lo, hi) between its first and last texel that are not fully
// transparent; Span skips the rest. Texels 2 to 5 visible out of 8 give {2, 6}. An empty row keeps
// {w, 0}. Must run again after each change of the pixels.
void SoftRasterizer::SoftTexture::FindVisible() {
    visible.assign(size_t(h), {w, 0});
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &rgba[size_t(y) * w * 4];
        int lo = 0, hi = w;
        while (lo < w && row[lo * 4 + 3] == 0) ++lo;
        while (hi > lo && row[(hi - 1) * 4 + 3] == 0) --hi;
        if (lo < hi) visible[size_t(y)] = {lo, hi};
    }
}

RasterBackend::Texture SoftRasterizer::CreateTexture(int width, int height, const uint8_t* rgba, int pitch) {
    if (width <= 0 || height <= 0) return nullptr;
    // Starts zeroed, so without source pixels the texture is fully transparent. The caller holds
    // it until DestroyTexture.
    auto* t = new SoftTexture{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    if (rgba)
        for (int y = 0; y < height; ++y)
            std::memcpy(&t->rgba[size_t(y) * width * 4], rgba + size_t(y) * pitch, size_t(width) * 4);
    t->FindVisible();
    return t;
}

void SoftRasterizer::UpdateTexture(Texture texture, const uint8_t* rgba, int pitch) {
    Finish();  // what was drawn with the old pixels keeps them
    auto* t = static_cast<SoftTexture*>(texture);
    for (int y = 0; y < t->h; ++y) std::memcpy(&t->rgba[size_t(y) * t->w * 4], rgba + size_t(y) * pitch, size_t(t->w) * 4);
    t->FindVisible();
}

void SoftRasterizer::DestroyTexture(Texture texture) {
    // Recorded commands hold the bare pointer, so they must be played before the texture goes.
    Finish();
    delete static_cast<SoftTexture*>(texture);
}

// Affects only what is recorded afterwards, since each command carries its own copy. Cutting to
// the image here keeps playback inside the buffer: x = -10 with w = 30 becomes x = 0 with w = 20.
void SoftRasterizer::SetClip(const ClipRect* clip) {
    if (!clip) {
        clip_ = {0, 0, width_, height_};
        return;
    }
    int x0 = std::max(clip->x, 0), y0 = std::max(clip->y, 0);
    int x1 = std::min(clip->x + clip->w, width_), y1 = std::min(clip->y + clip->h, height_);
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Covers the whole image whatever the clip, by widening it for one recorded fill. Like other
// drawing it takes effect at Finish.
void SoftRasterizer::Clear(Color c) {
    ClipRect saved = clip_;
    clip_ = {0, 0, width_, height_};
    FillOpaqueRect(0, 0, width_, height_, c);
    clip_ = saved;
}

void SoftRasterizer::FillOpaqueRect(int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0 || clip_.w <= 0 || clip_.h <= 0) return;
    Command cmd{Command::Kind::Rect, clip_};
    cmd.x0 = x;
    cmd.y0 = y;
    cmd.x1 = x + w;
    cmd.y1 = y + h;
    cmd.rgba[0] = uint8_t(Clamp255(c.r * 255));
    cmd.rgba[1] = uint8_t(Clamp255(c.g * 255));
    cmd.rgba[2] = uint8_t(Clamp255(c.b * 255));
    cmd.rgba[3] = uint8_t(Clamp255(c.a * 255));
    commands_.push_back(cmd);
}

// Copies the vertices, so the caller may reuse its arrays at once. Indices are shifted by the
// vertices already recorded: with 10 present, 0 1 2 becomes 10 11 12.
void SoftRasterizer::DrawTriangles(Texture texture, const SDL_Vertex* v, int vertexCount, const int* indices,
                                   int indexCount) {
    if (clip_.w <= 0 || clip_.h <= 0 || indexCount < 3) return;
    Command cmd{Command::Kind::Triangles, clip_};
    cmd.texture = static_cast<const SoftTexture*>(texture);
    cmd.first = indices_.size();
    size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Drops just the triangle with an index out of range; playback relies on this check.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        indices_.push_back(int(base) + a);
        indices_.push_back(int(base) + b);
        indices_.push_back(int(base) + c);
    }
    cmd.count = indices_.size() - cmd.first;
    if (cmd.count > 0) commands_.push_back(cmd);
}

// Records a filled path after finding its bounds. It returns true on each way out, also when there
// is nothing to draw or a coordinate is not finite.
bool SoftRasterizer::FillPath(std::span<const std::vector<Vec2>> contours, Color color) {
    const int alpha = Clamp255(color.a * 255);
    if (alpha <= 0 || clip_.w <= 0 || clip_.h <= 0) return true;
    // Four lanes of bounds; `poison` turns NaN when any coordinate is infinite or NaN.
    float lo[4] = {1e30f, 1e30f, 1e30f, 1e30f}, hi[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
    float poison = 0;
    // Neighbouring points go to separate lanes, so their comparisons do not wait for each other;
    // the two halves are merged after the loop.
    auto add = [&](int lane, Vec2 p) {
        lo[lane] = p.x < lo[lane] ? p.x : lo[lane];
        lo[lane + 1] = p.y < lo[lane + 1] ? p.y : lo[lane + 1];
        hi[lane] = p.x > hi[lane] ? p.x : hi[lane];
        hi[lane + 1] = p.y > hi[lane + 1] ? p.y : hi[lane + 1];
        poison += p.x * 0.0f + p.y * 0.0f;
    };
    for (const auto& c : contours) {
        size_t i = 0;
        for (; i + 2 <= c.size(); i += 2) {
            add(0, c[i]);
            add(2, c[i + 1]);
        }
        if (i < c.size()) add(0, c[i]);
    }
    if (poison != 0.0f) return true;  // only NaN compares unequal here
    const float minX = std::min(lo[0], lo[2]), minY = std::min(lo[1], lo[3]);
    const float maxX = std::max(hi[0], hi[2]), maxY = std::max(hi[1], hi[3]);
    // Limited before the cast, as a float beyond int range has no defined result.
    const int x0 = std::max(FloorInt(std::max(minX, -1e7f)), clip_.x);
    const int x1 = std::min(CeilInt(std::min(maxX, 1e7f)) + 1, clip_.x + clip_.w);
    const int y0 = std::max(FloorInt(std::max(minY, -1e7f)), clip_.y);
    const int y1 = std::min(CeilInt(std::min(maxY, 1e7f)), clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1) return true;

    const size_t first = contours_.size();
    for (const auto& c : contours) {
        if (c.size() < 2) continue;
        // Start and length in points_, not a pointer, because the vector may move as later paths
        // are added.
        contours_.emplace_back(points_.size(), c.size());
        points_.insert(points_.end(), c.begin(), c.end());
    }
    if (contours_.size() == first) return true;
    Command& cmd = commands_.emplace_back();  // built in place: the command is large
    cmd.kind = Command::Kind::Path;
    cmd.clip = clip_;
    cmd.first = first;
    cmd.count = contours_.size() - first;
    cmd.x0 = x0;
    cmd.x1 = x1;
    cmd.y0 = y0;
    cmd.y1 = y1;
    cmd.rgba[0] = uint8_t(Clamp255(color.r * 255));
    cmd.rgba[1] = uint8_t(Clamp255(color.g * 255));
    cmd.rgba[2] = uint8_t(Clamp255(color.b * 255));
    cmd.rgba[3] = uint8_t(alpha);
    return true;
}

// The matrix takes the unit disc to the image: x = a * u + c * v and y = b * u + d * v around the
// centre. A determinant near zero means the disc has collapsed to a line, with no inverse to
// record.
bool SoftRasterizer::FillRadialGradient(Vec2 center, float a, float b, float c, float d, Color inner, Color outer) {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f || clip_.w <= 0 || clip_.h <= 0) return true;
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return true;
    // The disc's bounding box: the extent of the transformed unit circle along x and y.
    const float ex = std::sqrt(a * a + c * c), ey = std::sqrt(b * b + d * d);
    Command cmd{Command::Kind::Radial, clip_};
    // One pixel of margin on each side leaves room for the soft rim.
    cmd.x0 = std::max(FloorInt(std::max(center.x - ex - 1, -1e7f)), clip_.x);
    cmd.x1 = std::min(CeilInt(std::min(center.x + ex + 1, 1e7f)), clip_.x + clip_.w);
    cmd.y0 = std::max(FloorInt(std::max(center.y - ey - 1, -1e7f)), clip_.y);
    cmd.y1 = std::min(CeilInt(std::min(center.y + ey + 1, 1e7f)), clip_.y + clip_.h);
    if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return true;
    const float inv = 1.0f / det;
    cmd.radial[0] = center.x;
    cmd.radial[1] = center.y;
    // The inverse matrix, column by column, as Radial uses it: u = (d * px - c * py) / det and v =
    // (a * py - b * px) / det.
    cmd.radial[2] = d * inv;
    cmd.radial[3] = -b * inv;
    cmd.radial[4] = -c * inv;
    cmd.radial[5] = a * inv;
    // The square root of the determinant is the mean radius in pixels, so a circle of radius 10
    // has a rim of 0.05. The lower limit of 0.5 keeps the rim at 1 or less for tiny discs.
    cmd.radial[6] = 0.5f / std::max(std::sqrt(std::fabs(det)), 0.5f);
    const Color colours[2] = {inner, outer};
    uint8_t* out[2] = {cmd.rgba, cmd.outer};
    for (int k = 0; k < 2; ++k) {
        out[k][0] = uint8_t(Clamp255(colours[k].r * 255));
        out[k][1] = uint8_t(Clamp255(colours[k].g * 255));
        out[k][2] = uint8_t(Clamp255(colours[k].b * 255));
        out[k][3] = uint8_t(Clamp255(colours[k].a * 255));
    }
    commands_.push_back(cmd);
    return true;
}

// Plays the recorded commands into the pixel buffer and returns once all bands are done. Calling
// it with nothing recorded costs nothing.
void SoftRasterizer::Finish() {
    if (commands_.empty()) return;
    if (pool_) {
        // Longest first, so no thread is left finishing a big band alone at the end.
        std::stable_sort(order_.begin(), order_.end(),
                         [this](size_t l, size_t r) { return bands_[l]->LastCost() > bands_[r]->LastCost(); });
        // Threads draw the next place in order_ from this counter, so each band goes to exactly
        // one of them and a thread that finishes early takes more. order_ stays fixed meanwhile.
        std::atomic<size_t> next{0};
        pool_->Run([this, &next](int) {
            for (size_t i = next++; i < order_.size(); i = next++) bands_[order_[i]]->RunTimed(*this);
        });
    } else {
        bands_[0]->Run(*this);
    }
    // Cleared together and only after playback, since commands refer to the other lists by
    // position. Their memory is kept for the next frame.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    points_.clear();
    contours_.clear();
}

}  // namespace engine
