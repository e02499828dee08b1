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
    ClearParticles();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) ClearParticles();
}

void ParticleSystem::Clear() { ClearParticles(); }

void ParticleSystem::ClearParticles() {
    for (std::vector<float>* v : {&motion_.x, &motion_.y, &motion_.vx, &motion_.vy, &motion_.rotation, &spin_, &age_,
                                  &lifetime_, &size_})
        v->clear();
    color_.clear();
    firstStep_.clear();
    dead_ = 0;
    steps_.clear();
    stepBase_ = movedTo_ = stepCount_;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) SetResting(false);
    for (int i = 0; i < count && int(ParticleCount()) < maxParticles; ++i) SpawnOne();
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
    Vec2 dir;
    Vec2 local = SpawnPoint(dir);
    Vec2 velocity = dir * Vary(startSpeed, speedVariation);
    float lifetime = std::max(0.01f, Vary(startLifetime, lifetimeVariation));
    float size = std::max(0.0f, Vary(startSize, sizeVariation));
    float spin = spinSpeed == 0 ? 0 : (Random::Value() < 0.5f ? -spinSpeed : spinSpeed);
    Vec2 position = local;
    if (worldSpace) {
        Affine2 m = LocalToWorld();
        position = m.Apply(local);
        velocity = m.ApplyVector(velocity);
        size *= m.MeanScale();
    }
    if (dead_ > 0 && age_.size() >= size_t(std::max(maxParticles, 1))) Compact();
    if (age_.capacity() < size_t(std::max(maxParticles, 1))) {
        size_t n = size_t(std::max(maxParticles, 1));
        for (std::vector<float>* v : {&motion_.x, &motion_.y, &motion_.vx, &motion_.vy, &motion_.rotation, &spin_,
                                      &age_, &lifetime_, &size_})
            v->reserve(n);
        color_.reserve(n);
        firstStep_.reserve(n);
    }
    motion_.x.push_back(position.x);
    motion_.y.push_back(position.y);
    motion_.vx.push_back(velocity.x);
    motion_.vy.push_back(velocity.y);
    motion_.rotation.push_back(startRotation);
    spin_.push_back(spin);
    age_.push_back(0);
    lifetime_.push_back(lifetime);
    size_.push_back(size);
    color_.push_back(startColor);
    firstStep_.push_back(stepCount_);
}

void ParticleSystem::LogStep(float dt) {
    steps_.push_back({dt, std::max(0.0f, 1.0f - drag * dt), acceleration});
    ++stepCount_;
    // A system nobody looks at for long (time stopped, particles that never age) catches up now and then.
    constexpr uint64_t kMaxPendingSteps = 240;
    if (stepCount_ - movedTo_ > kMaxPendingSteps) CatchUp();
}

void ParticleSystem::AgeAndMarkDead(float dt) {
    float* age = age_.data();
    float* lifetime = lifetime_.data();
    for (size_t i = 0, n = age_.size(); i < n; ++i) {
        age[i] += dt;
        if (age[i] >= lifetime[i] && lifetime[i] >= 0) {
            lifetime[i] = -1;
            ++dead_;
        }
    }
}

void ParticleSystem::Compact() const {
    if (dead_ == 0) return;
    size_t n = age_.size(), keep = 0;
    while (keep < n && lifetime_[keep] >= 0) ++keep;
    for (size_t i = keep + 1; i < n; ++i) {
        if (lifetime_[i] < 0) continue;
        motion_.x[keep] = motion_.x[i];
        motion_.y[keep] = motion_.y[i];
        motion_.vx[keep] = motion_.vx[i];
        motion_.vy[keep] = motion_.vy[i];
        motion_.rotation[keep] = motion_.rotation[i];
        spin_[keep] = spin_[i];
        age_[keep] = age_[i];
        lifetime_[keep] = lifetime_[i];
        size_[keep] = size_[i];
        color_[keep] = color_[i];
        firstStep_[keep] = firstStep_[i];
        ++keep;
    }
    for (std::vector<float>* v : {&motion_.x, &motion_.y, &motion_.vx, &motion_.vy, &motion_.rotation, &spin_, &age_,
                                  &lifetime_, &size_})
        v->resize(keep);
    color_.resize(keep);
    firstStep_.resize(keep);
    dead_ = 0;
    ForgetUnneededSteps();
}

// Steps that no living particle still has to replay are dropped.
void ParticleSystem::ForgetUnneededSteps() const {
    if (age_.empty()) {
        steps_.clear();
        stepBase_ = movedTo_ = stepCount_;
        return;
    }
    movedTo_ = std::max(movedTo_, firstStep_.front());
    size_t done = size_t(movedTo_ - stepBase_);
    if (done >= 32 && done * 2 >= steps_.size()) {
        steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(done));
        stepBase_ = movedTo_;
    }
}

void ParticleSystem::CatchUp() const {
    Compact();
    if (movedTo_ == stepCount_) return;
    float* x = motion_.x.data();
    float* y = motion_.y.data();
    float* vx = motion_.vx.data();
    float* vy = motion_.vy.data();
    float* rotation = motion_.rotation.data();
    const float* spin = spin_.data();
    size_t moving = 0, count = age_.size();
    for (uint64_t j = movedTo_; j < stepCount_; ++j) {
        while (moving < count && firstStep_[moving] <= j) ++moving;  // emitted before this step
        const Step& s = steps_[size_t(j - stepBase_)];
        const float dt = s.dt, keep = s.keep;
        const float ax = s.acceleration.x * dt, ay = s.acceleration.y * dt;
        for (size_t i = 0; i < moving; ++i) {
            vx[i] = (vx[i] + ax) * keep;
            vy[i] = (vy[i] + ay) * keep;
            x[i] += vx[i] * dt;
            y[i] += vy[i] * dt;
            rotation[i] += spin[i] * dt;
        }
    }
    steps_.clear();
    stepBase_ = movedTo_ = stepCount_;
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (ParticleCount() > 0) {
        LogStep(dt);
        AgeAndMarkDead(dt);
        if (ParticleCount() == 0) Compact();
    }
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
    if (playing_ && !emitting_ && ParticleCount() == 0) playing_ = false;
    // Nothing left to move or emit: no frame updates until it plays or emits again.
    if (!playing_ && !emitting_ && ParticleCount() == 0) SetResting(true);
}

ParticleSystem::Particle ParticleSystem::At(size_t i) const {
    Particle p;
    p.position = {motion_.x[i], motion_.y[i]};
    p.velocity = {motion_.vx[i], motion_.vy[i]};
    p.age = age_[i];
    p.lifetime = lifetime_[i];
    p.size = size_[i];
    p.rotation = motion_.rotation[i];
    p.spin = spin_[i];
    p.color = color_[i];
    return p;
}

std::vector<ParticleSystem::Particle> ParticleSystem::Particles() const {
    CatchUp();
    std::vector<Particle> out;
    out.reserve(age_.size());
    for (size_t i = 0; i < age_.size(); ++i) out.push_back(At(i));
    return out;
}

Rect ParticleSystem::LocalBounds() const {
    float reach = shape == EmitShape::Point ? 0.0f : shapeRadius;
    reach += std::fabs(startSpeed) * startLifetime + startSize;
    Rect r{-reach, -reach, reach * 2, reach * 2};
    if (worldSpace && ParticleCount() > 0) {
        // Particles left behind in the world: bound them in local units.
        CatchUp();
        Affine2 inv = LocalToWorld().Inverse();
        for (size_t i = 0; i < age_.size(); ++i) {
            Vec2 q = inv.Apply({motion_.x[i], motion_.y[i]});
            float s = size_[i];
            r = r.Union(Rect{q.x - s, q.y - s, s * 2, s * 2});
        }
    }
    return r;
}

void ParticleSystem::Draw(Canvas2D& canvas) {
    if (ParticleCount() == 0) return;
    CatchUp();
    if (worldSpace) {
        TransformScope scope(canvas, LocalToWorld().Inverse());
        for (size_t i = 0; i < age_.size(); ++i) DrawParticle(canvas, At(i), 1.0f);
        return;
    }
    for (size_t i = 0; i < age_.size(); ++i) DrawParticle(canvas, At(i), 1.0f);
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
