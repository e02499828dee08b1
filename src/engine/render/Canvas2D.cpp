/*
 * Turns drawing calls made in the current transform's units into pixel-space geometry for a
 * RasterBackend. Most shapes become a list of points, pass through ToPixels, and reach FillContour
 * or StrokeContour, which either hand the backend a path or build triangles with a soft edge in a
 * shared batch. Text and images go through texture caches and join the same batch as textured
 * quads. The batch holds one texture at a time, so a texture change, a path, a clip change or a
 * clear flushes it first, which keeps the drawing order. BeginFrame advances the frame number by
 * which the caches age their entries, Finish sends what is still pending, and TrimCaches then
 * drops idle textures.
 */
#include "engine/render/Canvas2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/SdlRasterBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {
// Text that would be larger on screen is rasterised at this size and stretched: 800 pixels gives a
// raster size of 400 and a scale of 2.
constexpr int kMaxRasterSize = 400;

SDL_Color ToSdl(Color c) {
    // Clamping comes first because converting an out-of-range float to Uint8 is undefined. Adding
    // 0.5 rounds to nearest, so 0.5 becomes 128 and 1.0 stays 255.
    auto b = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace formula. The sign tells the winding: (0,0), (1,0), (1,1), (0,1) gives +1, and the
// reverse order gives -1. VertexNormals uses that sign to find the outside.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// Drops points that repeat the previous one (degenerate edges break the normals).
void Dedupe(std::vector<Vec2>& p, bool closed) {
    // The threshold is a squared length, so points closer than 0.001 pixel count as the same.
    std::vector<Vec2> out;
    out.reserve(p.size());
    for (Vec2 v : p)
        if (out.empty() || (v - out.back()).SqrLength() > 1e-6f) out.push_back(v);
    // A closed outline also has an edge from last to first, so a repeated start point would make
    // that edge degenerate.
    if (closed && out.size() > 1 && (out.front() - out.back()).SqrLength() <= 1e-6f) out.pop_back();
    p.swap(out);
}

// Outward unit normal of each vertex, scaled for a mitred offset of 1 (limited at sharp corners).
std::vector<Vec2> VertexNormals(const std::vector<Vec2>& p, bool closed, float orientation) {
    // An open line needs at least two points here, because its last vertex looks back to the one
    // before it. The callers check the count after Dedupe.
    size_t n = p.size();
    std::vector<Vec2> edge(n);
    for (size_t i = 0; i < n; ++i) {
        // The last vertex of an open line has no outgoing edge, so it borrows the incoming one.
        Vec2 d = (i + 1 < n || closed) ? p[(i + 1) % n] - p[i] : p[i] - p[i - 1];
        d = d.Normalized();
        // For positive area the outside is at (d.y, -d.x): the edge (1,0) of the unit square above
        // gets (0,-1), which points away from the square.
        edge[i] = orientation >= 0 ? Vec2{d.y, -d.x} : Vec2{-d.y, d.x};
    }
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open line have one neighbouring edge, so prev and next become the same
        // and the end is cut square.
        bool hasPrev = closed || i > 0;
        Vec2 prev = hasPrev ? edge[(i + n - 1) % n] : edge[i];
        Vec2 next = (closed || i + 1 < n) ? edge[i] : edge[(i + n - 1) % n];
        Vec2 m = (prev + next).Normalized();
        // Two edges that fold straight back have opposite normals that cancel out, so one of them
        // is used instead.
        if (m == Vec2{}) m = next;
        // At a right angle the cosine is 0.707 and the offset grows to 1.41, which keeps both
        // edges at their full distance. The floor of 0.35 stops spikes at about 2.86.
        float cosHalf = std::max(Vec2::Dot(m, next), 0.35f);
        out[i] = m * (1.0f / cosHalf);
    }
    return out;
}

// The text goes last and the fields before it are plain numbers, so a '|' inside the line cannot
// make two different keys look alike.
std::string TextKey(const Font* font, int size, FontStyle style, int outline, std::string_view line) {
    std::string key;
    key.reserve(line.size() + 32);
    key.append(std::to_string(reinterpret_cast<uintptr_t>(font))).push_back('|');
    key.append(std::to_string(size)).push_back('|');
    key.append(std::to_string(int(style))).push_back('|');
    key.append(std::to_string(outline)).push_back('|');
    key.append(line);
    return key;
}

}  // namespace

// Triangles waiting to be sent to SDL in one call (one texture at a time).
class Canvas2D::Batch {
public:
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Null stands for plain coloured triangles.
    void* texture = nullptr;

    // Gives the index of the next vertex. Call it before adding the vertices of a shape, since a
    // texture change empties the batch and earlier indices would no longer fit.
    int Base(void* tex, Canvas2D& canvas) {
        if (tex != texture) {
            // Flush reads the texture field, so the waiting triangles must go out before the new
            // texture is stored.
            canvas.Flush();
            texture = tex;
        }
        return int(vertices.size());
    }
    void Vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) { vertices.push_back({{p.x, p.y}, c, {uv.x, uv.y}}); }
    void Tri(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Corners must follow the outline in order, as the quad is split along the diagonal from a to
    // c.
    void Quad(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Rasterised lines of text, kept as textures while they are used.
class Canvas2D::TextCache {
public:
    // An entry with a null texture is kept too, so a line that cannot be drawn is not rasterised
    // again on each call.
    struct Entry {
        void* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    explicit TextCache(RasterBackend* backend) : backend_(backend) {}
    // Textures are released through the backend, so the backend has to outlive the cache.
    ~TextCache() {
        for (auto& [k, e] : entries_)
            if (e.texture) backend_->DestroyTexture(e.texture);
    }
    // nullptr texture when the line cannot be drawn (empty, no glyphs).
    const Entry& Get(const Font& font, int size, FontStyle style, int outline, std::string_view line, int64_t frame,
                     bool& miss) {
        // The returned reference stays valid when later calls add entries, as unordered_map does
        // not move its nodes, but it ends when Trim erases the entry.
        std::string key = TextKey(&font, size, style, outline, line);
        auto it = entries_.find(key);
        // A miss is reported for new entries, including those whose texture could not be made.
        miss = it == entries_.end();
        if (miss) it = entries_.emplace(std::move(key), Make(font, size, style, outline, line)).first;
        it->second.lastUsed = frame;
        return it->second;
    }
    // With frames at 60, an entry last used in frame 100 goes in frame 161. Above kMaxEntries,
    // entries are removed in the map's own order whatever their age, until the count is back at
    // the limit.
    void Trim(int64_t frame, int frames) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            bool stale = frame - it->second.lastUsed > frames;
            if (stale || entries_.size() > kMaxEntries) {
                if (it->second.texture) backend_->DestroyTexture(it->second.texture);
                // Erasing returns the next iterator, so the loop must not advance again in this
                // branch.
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static constexpr size_t kMaxEntries = 2048;
    Entry Make(const Font& font, int size, FontStyle style, int outline, std::string_view line) {
        Entry e;
        TTF_Font* face = font.Face(size, style, outline);
        if (!face || line.empty()) return e;
        // SDL_ttf needs a terminated string, which a string_view does not promise.
        std::string text(line);
        // Rendered in white so that the vertex colour alone sets the final colour, and one texture
        // serves every tint.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return e;
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine,
        // whatever format SDL_ttf returned.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s) return e;
        // The surface's own pitch is passed because its rows may be padded beyond width times 4.
        e.texture = backend_->CreateTexture(s->w, s->h, static_cast<const uint8_t*>(s->pixels), s->pitch);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        return e;
    }
    // Not owned. It may be null, in which case Text returns before it reaches the cache.
    RasterBackend* backend_;
    std::unordered_map<std::string, Entry> entries_;
};

// Uploaded copies of engine::Image, refreshed when the image changes.
class Canvas2D::ImageCache {
public:
    struct Entry {
        void* texture = nullptr;
        // Image revision whose pixels the texture holds; a different number leads to an upload.
        uint64_t revision = 0;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    explicit ImageCache(RasterBackend* backend) : backend_(backend) {}
    ~ImageCache() {
        for (auto& [k, e] : entries_)
            if (e.texture) backend_->DestroyTexture(e.texture);
    }
    // Entries are found by image id. A failed creation leaves the entry without a texture, so the
    // next call tries again, unlike in the text cache.
    void* Get(const Image& image, int64_t frame) {
        Entry& e = entries_[image.Id()];
        e.lastUsed = frame;
        if (e.texture && (e.w != image.Width() || e.h != image.Height())) {
            backend_->DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (!e.texture) {
            // Pixels are read as tightly packed rows of four bytes each.
            e.texture = backend_->CreateTexture(image.Width(), image.Height(), image.Pixels().data(), image.Width() * 4);
            if (!e.texture) return nullptr;
            e.w = image.Width();
            e.h = image.Height();
            // Creation already uploads the current pixels, so recording the revision here avoids a
            // second upload just below.
            e.revision = image.Revision();
        }
        if (e.revision != image.Revision()) {
            backend_->UpdateTexture(e.texture, image.Pixels().data(), image.Width() * 4);
            e.revision = image.Revision();
        }
        return e.texture;
    }
    // Drops textures by idle time alone; there is no limit on the number of entries.
    void Trim(int64_t frame, int frames) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame - it->second.lastUsed > frames) {
                if (it->second.texture) backend_->DestroyTexture(it->second.texture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    RasterBackend* backend_;
    std::unordered_map<uint64_t, Entry> entries_;
};

// A null renderer gives a canvas without a backend, on which drawing calls return without effect.
Canvas2D::Canvas2D(SDL_Renderer* renderer)
    : Canvas2D(renderer ? std::make_unique<SdlRasterBackend>(renderer) : std::unique_ptr<RasterBackend>()) {}

// The caches take their pointer from backend_ and not from the moved-from parameter, so backend_
// has to be declared before them in the class. That order also destroys the caches first, while
// the backend can still free their textures.
Canvas2D::Canvas2D(std::unique_ptr<RasterBackend> backend)
    : backend_(std::move(backend)), batch_(std::make_unique<Batch>()), text_(std::make_unique<TextCache>(backend_.get())),
      images_(std::make_unique<ImageCache>(backend_.get())) {
    // Renderers that snap vertices to half pixels get a wider edge that hides the steps.
    if (backend_ && backend_->CoarseVertices()) feather_ = 1.75f;
}

// Defined here because Batch and the two caches are complete types at this point, which unique_ptr
// needs in order to delete them.
Canvas2D::~Canvas2D() = default;

// ---------------------------------------------------------------- transform

void Canvas2D::SetTransform(const Affine2& toPixels) { transform_ = toPixels; }

// The new transform is applied to points first and the previous one after it, so nested pushes
// build on each other.
void Canvas2D::PushTransform(const Affine2& localToCurrent) {
    transformStack_.push_back(transform_);
    transform_ = transform_ * localToCurrent;
}

// Replaces the current transform instead of combining with it, so world drawing does not depend on
// what was pushed before. PopTransform brings the old one back.
void Canvas2D::PushWorld(const Camera& camera) {
    transformStack_.push_back(transform_);
    transform_ = Screen::DesignToPixels() * camera.WorldToDesign();
}

void Canvas2D::PushDesignPixels() {
    transformStack_.push_back(transform_);
    transform_ = Screen::DesignToPixels();
}

void Canvas2D::PopTransform() {
    // A pop without a matching push leaves the transform as it is.
    if (transformStack_.empty()) return;
    transform_ = transformStack_.back();
    transformStack_.pop_back();
}

// A single scale for the whole transform. Points are transformed before they are stroked, so a
// line keeps one width in pixels even where x and y scale differently.
float Canvas2D::PixelsPerUnit() const { return transform_.MeanScale(); }

std::vector<Vec2> Canvas2D::ToPixels(std::span<const Vec2> points) const {
    std::vector<Vec2> out(points.size());
    for (size_t i = 0; i < points.size(); ++i) out[i] = transform_.Apply(points[i]);
    return out;
}

int Canvas2D::SegmentsFor(float radiusUnits, float sweepDegrees) const {
    // The count depends on the size on screen, so the same circle gets more segments when zoomed
    // in.
    float px = std::fabs(radiusUnits) * PixelsPerUnit();
    // Keeps the chord error near a quarter pixel.
    float full = kPi * std::sqrt(2.0f * std::max(px, 1.0f));
    // A radius of 50 pixels gives 31.4, so 32 segments for a full circle and 8 for a quarter. The
    // limits apply to the full circle before the sweep scales it down.
    int n = int(std::ceil(std::clamp(full, 12.0f, 220.0f) * std::fabs(sweepDegrees) / 360.0f));
    return std::max(n, 3);
}

// ---------------------------------------------------------------- tessellation

void Canvas2D::FillContour(std::vector<Vec2>& p, Color color, float feather) {
    // Takes points in pixels and may change the list. A negative feather asks for the default
    // edge.
    if (!backend_ || color.a <= 0) return;
    // Paths are used for the default edge alone: FillPath takes no feather width, so a caller that
    // gives one, such as SoftShadow, gets triangles.
    if (feather < 0 && backend_->SupportsPaths()) {
        // Triangles batched earlier have to reach the backend first, or they would cover this
        // path.
        Flush();
        backend_->FillPath(std::span<const std::vector<Vec2>>(&p, 1), color);
        stats_.paths += 1;
        return;
    }
    if (feather < 0) feather = feather_;
    Dedupe(p, true);
    size_t n = p.size();
    if (n < 3) return;
    float area = SignedArea(p);
    // Without a real area there is no inside to fill, and the sign would not give a reliable
    // outward direction.
    if (std::fabs(area) < 1e-4f) return;
    std::vector<Vec2> normals = VertexNormals(p, true, area);
    SDL_Color solid = ToSdl(color), clear = solid;
    clear.a = 0;
    // The fill is a fan around the mean of the points. It fits shapes whose edges can all be seen
    // from there, such as convex outlines and regular stars.
    Vec2 center{};
    for (Vec2 v : p) center += v;
    center *= 1.0f / float(n);
    int base = batch_->Base(nullptr, *this);
    batch_->Vertex(center, solid);
    float half = feather * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        // The fade straddles the true outline: a feather of 1 runs from solid half a pixel inside
        // to clear half a pixel outside, so the apparent size is kept.
        batch_->Vertex(p[i] - normals[i] * half, solid);
        batch_->Vertex(p[i] + normals[i] * half, clear);
    }
    for (size_t i = 0; i < n; ++i) {
        // After the centre, each point owns two vertices, inner then outer, hence the step of 2.
        // The modulo joins the last point to the first.
        int in0 = base + 1 + int(i) * 2, out0 = in0 + 1;
        int in1 = base + 1 + int((i + 1) % n) * 2, out1 = in1 + 1;
        batch_->Tri(base, in0, in1);
        batch_->Quad(in0, out0, out1, in1);
    }
    // One fan triangle and two for the edge per point, so a rectangle takes 12.
    stats_.triangles += int(n) * 3;
}

// Both the points and the width are in pixels here; callers scale the width themselves.
void Canvas2D::StrokeContour(std::vector<Vec2>& p, float width, Color color, bool closed) {
    if (!backend_ || color.a <= 0 || width <= 0) return;
    Dedupe(p, closed);
    size_t n = p.size();
    if (n < 2) return;
    if (width < feather_) {  // hairlines fade instead of vanishing
        // With a feather_ of 1, a width of 0.5 is drawn 1 pixel wide at half the alpha, which
        // keeps about the same visual weight.
        color.a *= width / feather_;
        width = feather_;
    }
    // An open line has no inside, so a fixed positive sign picks one side as outer. Both sides are
    // offset equally, so the choice does not show.
    float area = closed ? SignedArea(p) : 1.0f;
    std::vector<Vec2> normals = VertexNormals(p, closed, area == 0 ? 1.0f : area);
    if (backend_->SupportsPaths()) {
        // The band between the two offset lines; the inner one runs backwards so nonzero winding
        // leaves the inside of a closed outline empty.
        std::vector<Vec2> outer(n), inner(n);
        for (size_t i = 0; i < n; ++i) {
            outer[i] = p[i] + normals[i] * (width * 0.5f);
            inner[n - 1 - i] = p[i] - normals[i] * (width * 0.5f);
        }
        Flush();
        if (closed) {
            std::vector<Vec2> both[2] = {std::move(outer), std::move(inner)};
            backend_->FillPath(both, color);
        } else {
            // The inner line already runs backwards, so appending it makes one loop: out along one
            // side and back along the other.
            outer.insert(outer.end(), inner.begin(), inner.end());
            backend_->FillPath(std::span<const std::vector<Vec2>>(&outer, 1), color);
        }
        stats_.paths += 1;
        return;
    }
    SDL_Color solid = ToSdl(color), clear = solid;
    clear.a = 0;
    // Four rows across the line: clear, solid, solid, clear. Width 4 with a feather_ of 1 gives
    // -2.5, -1.5, 1.5 and 2.5. At the minimum width the two solid rows meet at 0.
    const float offsets[4] = {-(width + feather_) * 0.5f, -(width - feather_) * 0.5f, (width - feather_) * 0.5f,
                              (width + feather_) * 0.5f};
    int base = batch_->Base(nullptr, *this);
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) batch_->Vertex(p[i] + normals[i] * offsets[k], (k == 0 || k == 3) ? clear : solid);
    // A closed outline has one more segment, the one from the last point back to the first.
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        int a = base + int(i) * 4, b = base + int((i + 1) % n) * 4;
        // Three strips lie between the four rows, which makes 6 triangles per segment.
        for (int k = 0; k < 3; ++k) batch_->Quad(a + k, a + k + 1, b + k + 1, b + k);
    }
    stats_.triangles += int(segments) * 6;
}

// ---------------------------------------------------------------- shapes

void Canvas2D::FillRect(const Rect& r, Color color) {
    std::vector<Vec2> p = ToPixels(std::array<Vec2, 4>{r.Min(), Vec2{r.x + r.w, r.y}, r.Max(), Vec2{r.x, r.y + r.h}});
    FillContour(p, color);
}

void Canvas2D::StrokeRect(const Rect& r, float width, Color color) {
    std::vector<Vec2> p = ToPixels(std::array<Vec2, 4>{r.Min(), Vec2{r.x + r.w, r.y}, r.Max(), Vec2{r.x, r.y + r.h}});
    StrokeContour(p, width * PixelsPerUnit(), color, true);
}

namespace {
std::vector<Vec2> RoundedRectPoints(const Rect& r, float radius, int cornerSegments) {
    // The radius is limited to half the shorter side, so a 100 by 40 rectangle with radius 30 gets
    // 20 and its short sides become half circles.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0 || cornerSegments < 1)
        return {r.Min(), Vec2{r.x + r.w, r.y}, r.Max(), Vec2{r.x, r.y + r.h}};
    std::vector<Vec2> p;
    // Each corner includes both ends of its arc, hence one point more than segments.
    p.reserve(size_t(cornerSegments + 1) * 4);
    // Corners are listed in the order of their angles, starting at the largest x and y for 0 to 90
    // degrees, so the four arcs join into one loop without crossing.
    const Vec2 centers[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= cornerSegments; ++i) {
            float a = (c * 90.0f + 90.0f * i / cornerSegments) * kDeg2Rad;
            p.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    return p;
}

// cos and sin of the angles of a circle cut into `segments`, kept per count (shapes ask for the same few).
const std::vector<Vec2>& UnitCircle(int segments) {
    constexpr int kCached = 512;
    thread_local std::vector<std::vector<Vec2>> cache(kCached);
    thread_local std::vector<Vec2> uncached;
    // Smaller counts have their own slot, and those references last as long as the thread. Larger
    // ones share one table that the next large count overwrites, so use the result before calling
    // again.
    std::vector<Vec2>& table = segments < kCached ? cache[size_t(segments)] : uncached;
    // A slot starts empty, so a size that differs from the request means it still has to be
    // filled.
    if (table.size() != size_t(segments)) {
        table.resize(size_t(segments));
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * i / segments;
            table[size_t(i)] = {std::cos(a), std::sin(a)};
        }
    }
    return table;
}

std::vector<Vec2> EllipsePoints(Vec2 c, Vec2 radii, float rotation, int segments) {
    std::vector<Vec2> p(static_cast<size_t>(segments));
    float cs = std::cos(rotation * kDeg2Rad), sn = std::sin(rotation * kDeg2Rad);
    const std::vector<Vec2>& unit = UnitCircle(segments);
    for (int i = 0; i < segments; ++i) {
        // Radii are applied before the rotation, so the ellipse turns as a whole and is not
        // skewed.
        Vec2 e{unit[size_t(i)].x * radii.x, unit[size_t(i)].y * radii.y};
        p[size_t(i)] = c + Vec2{e.x * cs - e.y * sn, e.x * sn + e.y * cs};
    }
    return p;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float innerRatio, int points, float rotation) {
    points = std::max(points, 2);
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half steps: 5 points give 10 corners 36 degrees
        // apart, with the even ones on the outer radius.
        float a = (rotation + i * 180.0f / points) * kDeg2Rad;
        float r = (i % 2 == 0) ? outer : outer * innerRatio;
        p.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return p;
}
}  // namespace

void Canvas2D::FillRoundedRect(const Rect& r, float radius, Color color) {
    // A full circle's segments are shared among four corners, so 32 gives 8 each. At least one is
    // kept so that tiny radii still cut the corner.
    std::vector<Vec2> p = ToPixels(RoundedRectPoints(r, radius, std::max(1, SegmentsFor(radius) / 4)));
    FillContour(p, color);
}

void Canvas2D::StrokeRoundedRect(const Rect& r, float radius, float width, Color color) {
    std::vector<Vec2> p = ToPixels(RoundedRectPoints(r, radius, std::max(1, SegmentsFor(radius) / 4)));
    StrokeContour(p, width * PixelsPerUnit(), color, true);
}

// The colours sit on the corners and are blended across the two triangles. The edges get no
// feather.
void Canvas2D::FillRectGradient(const Rect& r, Color top, Color bottom) {
    if (!backend_) return;
    SDL_Color t = ToSdl(top), b = ToSdl(bottom);
    int base = batch_->Base(nullptr, *this);
    batch_->Vertex(transform_.Apply(r.Min()), t);
    batch_->Vertex(transform_.Apply({r.x + r.w, r.y}), t);
    batch_->Vertex(transform_.Apply(r.Max()), b);
    batch_->Vertex(transform_.Apply({r.x, r.y + r.h}), b);
    batch_->Quad(base, base + 1, base + 2, base + 3);
    stats_.triangles += 2;
}

void Canvas2D::SoftShadow(const Rect& r, float radius, float blur, Color color) {
    std::vector<Vec2> p = ToPixels(RoundedRectPoints(r, radius, std::max(2, SegmentsFor(radius + blur) / 4)));
    // The blur is used as the feather, so a blur of 10 pixels fades from 5 inside the outline to 5
    // outside. It does not go below the normal edge width.
    FillContour(p, color, std::max(feather_, blur * PixelsPerUnit()));
}

void Canvas2D::FillCircle(Vec2 center, float radius, Color color) { FillEllipse(center, {radius, radius}, color); }

void Canvas2D::StrokeCircle(Vec2 center, float radius, float width, Color color) {
    StrokeEllipse(center, {radius, radius}, width, color);
}

void Canvas2D::FillEllipse(Vec2 center, Vec2 radii, Color color, float rotation) {
    if (radii.x <= 0 || radii.y <= 0) return;
    std::vector<Vec2> p = ToPixels(EllipsePoints(center, radii, rotation, SegmentsFor(std::max(radii.x, radii.y))));
    FillContour(p, color);
}

void Canvas2D::StrokeEllipse(Vec2 center, Vec2 radii, float width, Color color, float rotation) {
    if (radii.x <= 0 || radii.y <= 0) return;
    std::vector<Vec2> p = ToPixels(EllipsePoints(center, radii, rotation, SegmentsFor(std::max(radii.x, radii.y))));
    StrokeContour(p, width * PixelsPerUnit(), color, true);
}

void Canvas2D::FillArc(Vec2 center, float innerRadius, float outerRadius, float startAngle, float sweep, Color color) {
    if (!backend_ || color.a <= 0 || outerRadius <= 0 || sweep == 0) return;
    // More than a full turn would overlap itself and darken translucent colours.
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    // Angles are in degrees, and a negative sweep runs the other way round.
    const int segments = SegmentsFor(outerRadius, sweep);
    const bool full = std::fabs(sweep) >= 360.0f;
    const float ppu = std::max(PixelsPerUnit(), 1e-6f);
    if (backend_->SupportsPaths()) {
        FillArcPath(center, innerRadius, outerRadius, startAngle, sweep, segments, full, color);
        return;
    }
    float thickness = (outerRadius - innerRadius) * ppu;
    // Rings thinner than the feather fade in proportion, as in StrokeContour.
    if (thickness < feather_) color.a *= thickness / feather_;
    SDL_Color solid = ToSdl(color), clear = solid;
    clear.a = 0;
    // The ring radii are offset before the transform is applied, so the feather, given in pixels,
    // has to be divided by the scale.
    const float f = feather_ * 0.5f / ppu;  // half feather in drawing units
    // A hole smaller than the half feather is dropped: the two inner rings collapse onto the
    // centre and the shape becomes a solid sector.
    const bool hasHole = innerRadius > f;
    // With inner 10, outer 20 and f at 0.25 the rings are 9.75, 10.25, 19.75 and 20.25, of which
    // the first and last are clear.
    const float radii[4] = {hasHole ? innerRadius - f : 0.0f, hasHole ? innerRadius + f : 0.0f,
                            std::max(outerRadius - f, 0.0f), outerRadius + f};
    int base = batch_->Base(nullptr, *this);
    // A full ring reuses its first spoke at the end, while a partial arc needs one more for its
    // far side.
    int count = full ? segments : segments + 1;
    for (int i = 0; i < count; ++i) {
        float a = (startAngle + sweep * float(i) / float(segments)) * kDeg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        for (int k = 0; k < 4; ++k)
            batch_->Vertex(transform_.Apply(center + dir * radii[k]), (k == 3 || (k == 0 && hasHole)) ? clear : solid);
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo takes effect for a full ring alone; in a partial arc i + 1 stays below count.
        int a = base + i * 4, b = base + ((i + 1) % count) * 4;
        for (int k = 0; k < 3; ++k) batch_->Quad(a + k, b + k, b + k + 1, a + k + 1);
    }
    stats_.triangles += segments * 6;
}

// Expects a backend and the limits already applied by FillArc.
void Canvas2D::FillArcPath(Vec2 center, float innerRadius, float outerRadius, float startAngle, float sweep,
                           int segments, bool full, Color color) {
    auto arc = [&](float radius, bool backwards) {
        std::vector<Vec2> pts;
        int count = full ? segments : segments + 1;
        for (int k = 0; k < count; ++k) {
            // Running backwards gives the inner arc the opposite winding, which cuts the hole in a
            // full ring and lets a partial arc continue as one loop.
            int i = backwards ? count - 1 - k : k;
            float a = (startAngle + sweep * float(i) / float(segments)) * kDeg2Rad;
            pts.push_back(transform_.Apply(center + Vec2{std::cos(a), std::sin(a)} * radius));
        }
        return pts;
    };
    std::vector<Vec2> outer = arc(outerRadius, false);
    Flush();
    stats_.paths += 1;
    if (innerRadius <= 0) {
        // Without a hole, a partial arc is closed through the centre to form a slice; a full
        // circle needs no such point.
        if (!full) outer.push_back(transform_.Apply(center));
        backend_->FillPath(std::span<const std::vector<Vec2>>(&outer, 1), color);
        return;
    }
    std::vector<Vec2> inner = arc(innerRadius, true);
    if (full) {
        std::vector<Vec2> both[2] = {std::move(outer), std::move(inner)};
        backend_->FillPath(both, color);
        return;
    }
    outer.insert(outer.end(), inner.begin(), inner.end());
    backend_->FillPath(std::span<const std::vector<Vec2>>(&outer, 1), color);
}

void Canvas2D::FillRadialGradient(Vec2 center, float radius, Color inner, Color outer) {
    if (!backend_ || radius <= 0) return;
    const Affine2& m = transform_;
    // The backend may draw the gradient itself right away, so earlier triangles have to go out
    // before it is asked.
    Flush();
    if (backend_->FillRadialGradient(m.Apply(center), m.a * radius, m.b * radius, m.c * radius, m.d * radius, inner,
                                     outer))
        return;
    // Used when the backend declines: a fan blends from the inner colour at the centre to the
    // outer colour on the rim.
    int segments = SegmentsFor(radius);
    SDL_Color in = ToSdl(inner), out = ToSdl(outer);
    int base = batch_->Base(nullptr, *this);
    batch_->Vertex(transform_.Apply(center), in);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        batch_->Vertex(transform_.Apply(center + Vec2{std::cos(a), std::sin(a)} * radius), out);
    }
    for (int i = 0; i < segments; ++i) batch_->Tri(base, base + 1 + i, base + 1 + (i + 1) % segments);
    stats_.triangles += segments;
}

void Canvas2D::FillPolygon(std::span<const Vec2> points, Color color) {
    std::vector<Vec2> p = ToPixels(points);
    FillContour(p, color);
}

void Canvas2D::StrokePolygon(std::span<const Vec2> points, float width, Color color, bool closed) {
    std::vector<Vec2> p = ToPixels(points);
    StrokeContour(p, width * PixelsPerUnit(), color, closed);
}

void Canvas2D::FillStar(Vec2 center, float outerRadius, float innerRatio, int points, Color color, float rotation) {
    std::vector<Vec2> p = ToPixels(StarPoints(center, outerRadius, innerRatio, points, rotation));
    FillContour(p, color);
}

void Canvas2D::StrokeStar(Vec2 center, float outerRadius, float innerRatio, int points, float width, Color color,
                          float rotation) {
    std::vector<Vec2> p = ToPixels(StarPoints(center, outerRadius, innerRatio, points, rotation));
    StrokeContour(p, width * PixelsPerUnit(), color, true);
}

void Canvas2D::Line(Vec2 from, Vec2 to, float width, Color color) {
    if (!backend_ || width <= 0) return;
    Vec2 a = transform_.Apply(from), b = transform_.Apply(to);
    float r = width * PixelsPerUnit() * 0.5f;
    // Works on half the width: with a feather_ of 1, r = 0.25 becomes 0.5 at half the alpha.
    if (r < feather_ * 0.5f) {
        color.a *= r / (feather_ * 0.5f);
        r = feather_ * 0.5f;
    }
    Vec2 d = (b - a).Normalized();
    // A line of no length still draws as a round dot; any direction will do for it.
    if (d == Vec2{}) d = {1, 0};
    Vec2 nrm{-d.y, d.x};
    // SegmentsFor expects drawing units, so the pixel radius is converted back. 180 degrees covers
    // one rounded end.
    int capSegments = std::max(3, SegmentsFor(r / std::max(PixelsPerUnit(), 1e-6f), 180));
    std::vector<Vec2> p;
    for (int i = 0; i <= capSegments; ++i) {  // cap around b, from +n to -n through +d
        float t = kPi * i / capSegments;
        p.push_back(b + (nrm * std::cos(t) + d * std::sin(t)) * r);
    }
    for (int i = 0; i <= capSegments; ++i) {  // cap around a, from -n to +n through -d
        float t = kPi * i / capSegments;
        p.push_back(a + (-nrm * std::cos(t) - d * std::sin(t)) * r);
    }
    // The two caps joined together form a convex capsule, which suits the fan in FillContour.
    FillContour(p, color);
}

// Corners are mitred and the ends are cut flat at the first and last points, unlike the rounded
// ends of Line.
void Canvas2D::Polyline(std::span<const Vec2> points, float width, Color color) {
    std::vector<Vec2> p = ToPixels(points);
    StrokeContour(p, width * PixelsPerUnit(), color, false);
}

void Canvas2D::Triangles(std::span<const Vertex> vertices) {
    if (!backend_) return;
    int base = batch_->Base(nullptr, *this);
    // Leftover vertices that do not make a whole triangle are ignored, so 8 are treated as 6.
    size_t n = vertices.size() / 3 * 3;
    for (size_t i = 0; i < n; ++i) batch_->Vertex(transform_.Apply(vertices[i].position), ToSdl(vertices[i].color));
    for (size_t i = 0; i < n; i += 3) batch_->Tri(base + int(i), base + int(i) + 1, base + int(i) + 2);
    stats_.triangles += int(n / 3);
}

// ---------------------------------------------------------------- text

Vec2 Canvas2D::MeasureText(std::string_view utf8, const TextStyle& style) const {
    auto font = style.font ? style.font : Font::Default();
    if (!font || style.size <= 0) return {};
    // The font is measured at a whole size and scaled back: size 15.4 is measured at 15 and
    // multiplied by about 1.027. The current transform plays no part, so the result is in drawing
    // units.
    int raster = std::clamp(int(std::lround(style.size)), 1, kMaxRasterSize);
    float k = style.size / float(raster);
    return font->Measure(utf8, raster, style.fontStyle, style.lineSpacing) * k;
}

void Canvas2D::Text(std::string_view utf8, Vec2 position, const TextStyle& style) {
    if (!backend_ || utf8.empty() || style.size <= 0) return;
    auto font = style.font ? style.font : Font::Default();
    if (!font) return;
    // The transformed x axis gives the direction of the text, so it follows rotation.
    Vec2 ux = transform_.ApplyVector({1, 0});
    float ppu = PixelsPerUnit();
    float pixelSize = style.size * ppu;
    // Text below 2 pixels is unreadable, and a collapsed transform has no direction to write
    // along.
    if (pixelSize < 2.0f || ux.Length() < 1e-6f) return;
    ux = ux.Normalized();
    // Taken from ux and not from the transform's own y axis, so the text is not mirrored in y-up
    // units.
    Vec2 uy{-ux.y, ux.x};  // down the screen, relative to the text's rotation
    int raster = std::clamp(int(std::lround(pixelSize)), 1, kMaxRasterSize);
    float k = pixelSize / float(raster);
    // The outline is made in raster pixels and stretched along with the glyphs, hence the division
    // by k: 6 pixels on screen at k = 2 needs 3. A requested outline is at least 1.
    int outline = style.outlineWidth > 0 && style.outlineColor.a > 0
                      ? std::max(1, int(std::lround(style.outlineWidth * ppu / k)))
                      : 0;

    auto lines = Utf8::SplitLines(utf8);
    float lineHeight = float(font->LineHeight(raster)) * k;
    std::vector<float> widths;
    float blockW = 0;
    for (std::string_view line : lines) {
        widths.push_back(float(font->LineWidth(line, raster, style.fontStyle)) * k);
        blockW = std::max(blockW, widths.back());
    }
    // The first line takes its full height and the others add the spacing: three lines of 20 with
    // spacing 1.5 make 80.
    float blockH = lineHeight + float(lines.size() - 1) * lineHeight * style.lineSpacing;
    // The anchor counts in rows of three. Value 5 is column 2, row 1, which moves the block left
    // by its whole width and up by half its height.
    int col = int(style.anchor) % 3, row = int(style.anchor) / 3;
    Vec2 topLeft = transform_.Apply(position) - ux * (blockW * 0.5f * col) - uy * (blockH * 0.5f * row);

    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank lines draw nothing but still take up their height, as the offset uses i.
        if (lines[i].empty()) continue;
        float xoff = style.alignment == TextAlignment::Left     ? 0.0f
                     : style.alignment == TextAlignment::Center ? (blockW - widths[i]) * 0.5f
                                                                : blockW - widths[i];
        Vec2 origin = topLeft + ux * xoff + uy * (float(i) * lineHeight * style.lineSpacing);
        bool miss = false;
        // The outline is drawn first so that the letters cover its inner part. Its texture has a
        // margin on each side, so it starts further up and left by the outline width.
        if (outline > 0) {
            const auto& o = text_->Get(*font, raster, style.fontStyle, outline, lines[i], frame_, miss);
            stats_.textCacheMisses += miss;
            if (o.texture)
                DrawTextureQuad(o.texture, origin - (ux + uy) * (float(outline) * k), ux * (float(o.w) * k),
                                uy * (float(o.h) * k), style.outlineColor);
        }
        // The plain letters are a separate cache entry, with outline 0 in the key.
        const auto& e = text_->Get(*font, raster, style.fontStyle, 0, lines[i], frame_, miss);
        stats_.textCacheMisses += miss;
        if (e.texture) DrawTextureQuad(e.texture, origin, ux * (float(e.w) * k), uy * (float(e.h) * k), style.color);
        ++stats_.textDraws;
    }
}

// The edges are given as vectors in pixels, so rotated quads need no special case.
void Canvas2D::DrawTextureQuad(void* texture, Vec2 origin, Vec2 across, Vec2 down, Color tint) {
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    // Successive quads with the same texture share one draw call; a different texture sends the
    // batch first.
    int base = batch_->Base(texture, *this);
    batch_->Vertex(origin, c, {0, 0});
    batch_->Vertex(origin + across, c, {1, 0});
    batch_->Vertex(origin + across + down, c, {1, 1});
    batch_->Vertex(origin + down, c, {0, 1});
    batch_->Quad(base, base + 1, base + 2, base + 3);
    stats_.triangles += 2;
}

// ---------------------------------------------------------------- images

void Canvas2D::DrawImage(const Image& image, const Rect& r, Color tint) {
    if (!backend_ || image.Empty()) return;
    void* texture = images_->Get(image, frame_);
    if (!texture) return;
    // Row 0 of the image goes to the rectangle's smaller y, which is the top in design pixels; in y-up
    // units the picture is flipped so it still reads upright on screen.
    bool yUp = transform_.d < 0 || transform_.Determinant() < 0;
    // p0, p1 and p3 are where the image's top left, top right and bottom left go. For a rectangle
    // from y 0 to 10 in y-up units the top row starts at y = 10.
    Vec2 p0 = transform_.Apply(yUp ? Vec2{r.x, r.y + r.h} : r.Min());
    Vec2 p1 = transform_.Apply(yUp ? r.Max() : Vec2{r.x + r.w, r.y});
    Vec2 p3 = transform_.Apply(yUp ? r.Min() : Vec2{r.x, r.y + r.h});
    DrawTextureQuad(texture, p0, p1 - p0, p3 - p0, tint);
}

// ---------------------------------------------------------------- clipping and frames

void Canvas2D::PushClip(const Rect& rect) {
    // The clip is stored in pixels, so later transform changes do not move it. Minimum and maximum
    // are needed because y-up units swap the corners.
    Vec2 a = transform_.Apply(rect.Min()), b = transform_.Apply(rect.Max());
    Rect px = Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    if (!clipStack_.empty()) {
        const Rect& top = clipStack_.back();
        // A nested clip is cut to the one around it and can never widen it. If they do not
        // overlap, the size becomes zero and not negative.
        Vec2 mn{std::max(px.x, top.x), std::max(px.y, top.y)};
        Vec2 mx{std::min(px.x + px.w, top.x + top.w), std::min(px.y + px.h, top.y + top.h)};
        px = Rect::FromMinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
    }
    // Triangles already batched belong to the old clip and must be drawn before it changes;
    // PopClip does the same.
    Flush();
    clipStack_.push_back(px);
    ApplyClip();
}

void Canvas2D::PopClip() {
    if (clipStack_.empty()) return;
    Flush();
    clipStack_.pop_back();
    ApplyClip();
}

void Canvas2D::ApplyClip() {
    if (!backend_) return;
    if (clipStack_.empty()) {
        backend_->SetClip(nullptr);
        return;
    }
    const Rect& c = clipStack_.back();
    // Rounded outward so that partly covered pixels stay visible: 10.2 to 20.6 becomes 10 to 21.
    int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
    int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
    RasterBackend::ClipRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // nothing visible
    backend_->SetClip(&r);
}

void Canvas2D::BeginFrame() {
    // The caches compare this number with the last use, so it must advance once per frame for
    // TrimCaches to work in frames.
    ++frame_;
    stats_ = {};
    // Pushes left open in the last frame are dropped. The transform itself keeps its value.
    transformStack_.clear();
    clipStack_.clear();
    ApplyClip();
}

void Canvas2D::ClearOutput(Color color) {
    if (!backend_) return;
    Flush();
    backend_->Clear(color);
}

void Canvas2D::FillOutputRect(const Rect& px, Color color) {
    if (!backend_) return;
    Flush();
    // Takes pixels and ignores the transform. Edges are rounded instead of the size, so neighbours
    // that share an edge at 10.6 both use 11 and leave no gap.
    int x0 = int(std::lround(px.x)), y0 = int(std::lround(px.y));
    int x1 = int(std::lround(px.x + px.w)), y1 = int(std::lround(px.y + px.h));
    backend_->FillOpaqueRect(x0, y0, x1 - x0, y1 - y0, color);
}

// The texture field is kept, so the next shape with the same texture continues without another
// flush.
void Canvas2D::Flush() {
    if (!backend_ || batch_->indices.empty()) {
        batch_->vertices.clear();
        batch_->indices.clear();
        return;
    }
    backend_->DrawTriangles(batch_->texture, batch_->vertices.data(), int(batch_->vertices.size()),
                            batch_->indices.data(), int(batch_->indices.size()));
    ++stats_.drawCalls;
    // Clearing keeps the allocated memory for the next batch.
    batch_->vertices.clear();
    batch_->indices.clear();
}

void Canvas2D::Finish() {
    Flush();
    if (backend_) backend_->Finish();
}

void Canvas2D::TrimCaches(int frames) {
    // Call this once the batch has been flushed, for example after Finish: waiting quads refer to
    // textures that may be destroyed here.
    text_->Trim(frame_, frames);
    images_->Trim(frame_, frames);
}

}  // namespace engine
