#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/TransformScope.h"

namespace engine {
namespace {
float Vary(float value, float variation) {
    if (variation <= 0) return value;
    return value * (1.0f + Random::Range(-variation, variation));
}
}  // namespace

void ParticleSystem::Play() {
    SetResting(false);
    particles_.clear();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count > 0) SetResting(false);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) SpawnOne();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::Delta()); }

Vec2 ParticleSystem::SpawnPoint(Vec2& dir) const {
    float ang = Random::Range(0.0f, 360.0f);
    Vec2 radial = Vec2{1, 0}.Rotated(ang);
    switch (shape) {
    case EmitShape::Circle:
        dir = radial;
        return radial * (shapeRadius * std::sqrt(Random::Value()));
    case EmitShape::Ring:
        dir = radial;
        return radial * shapeRadius;
    case EmitShape::Point:
    default: {
        Vec2 main = direction.Normalized();
        if (main == Vec2{}) main = {0, 1};
        float half = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f;
        dir = main.Rotated(Random::Range(-half, half));
        return {};
    }
    }
}

void ParticleSystem::SpawnOne() {
    Particle p;
    Vec2 dir;
    Vec2 local = SpawnPoint(dir);
    p.velocity = dir * Vary(startSpeed, speedVariation);
    p.lifetime = std::max(0.01f, Vary(startLifetime, lifetimeVariation));
    p.size = std::max(0.0f, Vary(startSize, sizeVariation));
    p.rotation = startRotation;
    p.spin = spinSpeed == 0 ? 0 : (Random::Value() < 0.5f ? -spinSpeed : spinSpeed);
    p.color = startColor;
    if (worldSpace) {
        Affine2 m = LocalToWorld();
        p.position = m.Apply(local);
        p.velocity = m.ApplyVector(p.velocity);
        p.size *= m.MeanScale();
    } else {
        p.position = local;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + acceleration * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        cycleTime_ += dt;
        emitDebt_ += emissionRate * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        Emit(n);
        if (cycleTime_ >= duration) {
            if (looping) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Nothing left to move or emit: no frame updates until it plays or emits again.
    if (!playing_ && !emitting_ && particles_.empty()) SetResting(true);
}

Rect ParticleSystem::LocalBounds() const {
    float reach = shape == EmitShape::Point ? 0.0f : shapeRadius;
    reach += std::fabs(startSpeed) * startLifetime + startSize;
    Rect r{-reach, -reach, reach * 2, reach * 2};
    if (worldSpace && !particles_.empty()) {
        // Particles left behind in the world: bound them in local units.
        Affine2 inv = LocalToWorld().Inverse();
        for (const Particle& p : particles_) {
            Vec2 q = inv.Apply(p.position);
            float s = p.size;
            r = r.Union(Rect{q.x - s, q.y - s, s * 2, s * 2});
        }
    }
    return r;
}

void ParticleSystem::Draw(Canvas2D& canvas) {
    if (particles_.empty()) return;
    if (worldSpace) {
        TransformScope scope(canvas, LocalToWorld().Inverse());
        for (const Particle& p : particles_) DrawParticle(canvas, p, 1.0f);
        return;
    }
    for (const Particle& p : particles_) DrawParticle(canvas, p, 1.0f);
}

void ParticleSystem::DrawParticle(Canvas2D& canvas, const Particle& p, float scale) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * scale * LerpUnclamped(1.0f, endSizeFactor, t);
    if (size <= 0) return;
    float alpha = LerpUnclamped(1.0f, endAlpha, t);
    if (fadeInFraction > 0 && t < fadeInFraction) alpha *= t / fadeInFraction;
    Color c = p.color * color;
    c.a *= std::clamp(alpha, 0.0f, 1.0f);
    if (c.a <= 0.003f) return;
    float half = size * 0.5f;
    switch (look) {
    case Look::Square: {
        TransformScope s(canvas, Affine2::Translate(p.position) * Affine2::Rotate(p.rotation));
        canvas.FillRoundedRect(Rect::FromCenter({0, 0}, {size, size}), size * 0.15f, c);
        break;
    }
    case Look::Star:
        canvas.FillStar(p.position, half, 0.45f, 5, c, 90 + p.rotation);
        break;
    case Look::Cross: {
        TransformScope s(canvas, Affine2::Translate(p.position) * Affine2::Rotate(p.rotation));
        canvas.FillRoundedRect(Rect::FromCenter({0, 0}, {size, size * 0.34f}), size * 0.1f, c);
        canvas.FillRoundedRect(Rect::FromCenter({0, 0}, {size * 0.34f, size}), size * 0.1f, c);
        break;
    }
    case Look::Ring:
        canvas.FillArc(p.position, half * 0.7f, half, 0, 360, c);
        break;
    case Look::Streak:
    case Look::Spark: {
        Vec2 v = p.velocity.Normalized();
        if (v == Vec2{}) v = {0, 1};
        float len = look == Look::Streak ? size * 2.5f : size;
        canvas.Line(p.position - v * len * 0.5f, p.position + v * len * 0.5f, size * 0.25f, c);
        break;
    }
    case Look::Circle:
    default:
        canvas.FillCircle(p.position, half, c);
        break;
    }
}

}  // namespace engine
