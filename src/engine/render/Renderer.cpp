/*
 * Draws a scene's frame into its target: an ordered list of passes runs over one canvas, and the
 * world is itself a pass put there by the constructor. OnPhase drives it in the Render phase,
 * going from DrawFrame through pending captures to Present. The canvas holds a backend made by the
 * target, so the two are always swapped together. Without a target, drawing and presenting do
 * nothing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Screen.h"

namespace engine {
Renderer::Renderer(Scene& scene) : scene_(scene), canvas_(std::make_unique<Canvas2D>()) {
    // Id 0 belongs to the world alone: nextId_ starts at 1 and RemovePass ignores 0, so the world
    // pass can't be removed.
    passes_.push_back({0, kWorldOrder, [this](Canvas2D& c) { DrawWorld(c); }});
}

Renderer::~Renderer() = default;

Renderer* Renderer::Current() {
    Scene* scene = Scene::Current();
    return scene ? scene->GetSystem<Renderer>() : nullptr;
}

void Renderer::SetTarget(std::unique_ptr<RenderTarget> target) {
    // The canvas goes first because its backend is valid only while the old target lives.
    canvas_.reset();
    target_ = std::move(target);
    canvas_ = std::make_unique<Canvas2D>(target_ ? target_->CreateBackend() : nullptr);
}

std::unique_ptr<RenderTarget> Renderer::ReleaseTarget() {
    canvas_ = std::make_unique<Canvas2D>();
    return std::move(target_);
}

Renderer::PassId Renderer::AddPass(int order, std::function<void(Canvas2D&)> draw) {
    PassId id = nextId_++;
    passes_.push_back({id, order, std::move(draw)});
    SortPasses();
    return id;
}

void Renderer::RemovePass(PassId id) {
    if (id == 0) return;
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void Renderer::SortPasses() {
    std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
}

void Renderer::DrawWorld(Canvas2D& canvas) {
    Camera* camera = Camera::Main();
    // Reset before the camera check, so a frame without a main camera counts 0 drawn.
    lastDrawn_ = 0;
    if (!camera) return;
    Rect view = camera->ViewRect();
    canvas.PushWorld(*camera);
    for (Renderer2D* r : Renderer2D::DrawList(scene_)) {
        if (!r->BoundsOverlap(view)) continue;
        canvas.PushTransform(r->LocalToWorld());
        r->Draw(canvas);
        canvas.PopTransform();
        ++lastDrawn_;
    }
    canvas.PopTransform();
}

void Renderer::DrawFrame() {
    if (!target_) return;
    Screen::SetOutput(target_->PixelWidth(), target_->PixelHeight(), target_->PixelDensity());
    canvas_->BeginFrame();
    Rect vp = Screen::Viewport();
    Color background = Camera::Main() ? Camera::Main()->backgroundColor : letterboxColor;
    // A margin under half a pixel doesn't count as a bar: with x = 0.4 and y = 0 the whole output
    // is cleared to the background.
    bool bars = vp.x >= 0.5f || vp.y >= 0.5f;
    canvas_->ClearOutput((bars ? letterboxColor : background).WithAlpha(1));
    if (bars) canvas_->FillOutputRect(vp, background.WithAlpha(1));
    const Rect frame{0, 0, float(Screen::DesignWidth()), float(Screen::DesignHeight())};
    for (size_t i = 0; i < passes_.size(); ++i) {
        // Set anew for each pass, and before the clip, whose rectangle is in design units.
        canvas_->SetTransform(Screen::DesignToPixels());
        if (bars) canvas_->PushClip(frame);  // nothing reaches the letterbox bars
        passes_[i].draw(*canvas_);
        if (bars) canvas_->PopClip();
        canvas_->Flush();
    }
    canvas_->Finish();
    canvas_->TrimCaches();
}

void Renderer::Present() {
    if (target_) target_->Present();
}

Image Renderer::ReadFrame() const {
    if (!target_) return Image();
    canvas_->Finish();
    return target_->ReadPixels();
}

void Renderer::RequestCapture(std::function<void(const Image&)> done) { captures_.push_back(std::move(done)); }

void Renderer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render || !target_) return;
    DrawFrame();
    if (!captures_.empty()) {
        Image frame = ReadFrame();
        // Taken out before the calls, so a callback that requests another capture queues it for
        // the next frame instead of growing the list being walked.
        auto pending = std::move(captures_);
        captures_.clear();
        for (auto& done : pending) done(frame);
    }
    Present();
}

}  // namespace engine
