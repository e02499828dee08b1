#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Prefetch.h"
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

// Ages are sums of frame times in float. After k additions since the plan an age is at most
// (age then + the exact sum) x (1 + k x 2^-24): with k below kMaxUnplannedSteps that stays well inside
// the margin Slack leaves, so the end of the last particle is never found late.
constexpr uint32_t kMaxUnplannedSteps = 240;
constexpr double kDeathMargin = 1e-4;
// A frame time this long (or not a number) has its ages worked out at once.
constexpr float kHugeStep = 1e30f;
// Motion left pending for this many steps is caught up, so the log stays short.
constexpr uint64_t kMaxPendingSteps = 240;

// How much longer a particle of this age surely lives.
double Slack(float lifetime, float age) { return double(lifetime) * (1 - kDeathMargin) - double(age); }

constexpr uint64_t kMaxSummedSteps = 4096;

// 0 + dt + dt + ... (n times) in float, one addition after another: the sums for the frame time in use
// are kept (every system shares them), and grown as far as asked.
float EqualStepsSum(float dt, size_t n) {
    thread_local uint32_t bits = 0;
    thread_local std::vector<float> sums{0.0f};
    if (std::bit_cast<uint32_t>(dt) != bits) {
        bits = std::bit_cast<uint32_t>(dt);
        sums.assign(1, 0.0f);
    }
    while (sums.size() <= n) sums.push_back(sums.back() + dt);
    return sums[n];
}

// The last two systems stepped, the latest first; each tells the one before them where it will read.
thread_local ParticleSystem* stepped[2] = {};
// The systems stepped in this frame, and whether they fetch ahead (the last frame stepped many).
struct FrameSteps {
    int64_t frame = -1;
    uint32_t steps = 0;
    bool fetchAhead = false;
};
thread_local FrameSteps frameSteps;
constexpr uint32_t kFetchAheadFrom = 256;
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
    count_ = 0;
    live_ = 0;
    dead_ = 0;
    ForgetUnneededSteps();
    Plan();
}

size_t ParticleSystem::ParticleCount() const {
    FindDeaths();
    return live_;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) SetResting(false);
    EmitAwake(count);
}

// Deaths are found only when the cap may be reached.
void ParticleSystem::EmitAwake(int count) {
    // The new particle's two records are cold: asked for now, they come while its random draws are made.
    if (count > 0 && count_ < capacity_) {
        __builtin_prefetch(bodies_ + count_, 1);
        __builtin_prefetch(lives_ + count_, 1);
    }
    for (int i = 0; i < count; ++i) {
        if (int(live_) >= maxParticles) {
            FindDeaths();
            if (int(live_) >= maxParticles) break;
        }
        SpawnOne();
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

ParticleSystem::~ParticleSystem() {
    Release();
    for (ParticleSystem*& last : stepped)
        if (last == this) last = nullptr;
}

void ParticleSystem::OnUpdate() {
    const bool fetchAhead = CountStep();
    if (fetchAhead) FetchAhead();
    const float dt = Time::Delta();
    Simulate(dt);
    if (fetchAhead) TellTheOneBefore(dt);
}

// Fetching ahead pays where the systems' lines are cold: in a frame after one that stepped many.
bool ParticleSystem::CountStep() {
    FrameSteps& count = frameSteps;
    if (count.frame != Time::Frame()) {
        count.fetchAhead = count.steps >= kFetchAheadFrom;
        count.steps = 0;
        count.frame = Time::Frame();
    }
    ++count.steps;
    return count.fetchAhead;
}

// A step reads the frame's line (and the hint line); a spawn its settings and particles' line, and a
// world-space one the fourth line.
// The other system may be gone by now: its lines are found by address alone, from where this one's are.
void ParticleSystem::FetchAhead() const {
    const auto* next = reinterpret_cast<const char*>(ahead_ & ~kAheadBits);
    if (!next) return;
    const auto at = [this, next](const void* field) {
        return next + (static_cast<const char*>(field) - reinterpret_cast<const char*>(this));
    };
    Prefetch(at(&ahead_));
    Prefetch(at(&emissionRate));
    if (ahead_ & kAheadSpawns) {
        Prefetch(at(&startColor));
        Prefetch(at(&bodies_));
        if (ahead_ & kAheadFourthLine) Prefetch(at(&chain_));
    }
}

void ParticleSystem::TellTheOneBefore(float dt) {
    if (Resting()) return;  // no step next frame: the next one to step tells instead
    if (stepped[0] == this) return;
    if (ParticleSystem* before = stepped[1]; before && before != this) {
        uintptr_t hint = reinterpret_cast<uintptr_t>(this);
        if (emitting_ && emitDebt_ + emissionRate * dt >= 1)
            hint |= kAheadSpawns | (worldSpace ? kAheadFourthLine : 0);
        before->ahead_ = hint;
    }
    stepped[1] = stepped[0];
    stepped[0] = this;
}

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
        KeepChain();
        position = m.Apply(local);
        velocity = m.ApplyVector(velocity);
        size *= m.MeanScale();
    }
    const auto cap = uint32_t(std::max(maxParticles, 1));
    if (count_ >= cap && dead_ > 0) Compact();
    if (capacity_ <= count_ || capacity_ < cap) Reserve(std::max(cap, count_ + 1));
    bodies_[count_] = {position, velocity, startRotation, spin, size, startColor};
    lives_[count_] = {0, lifetime, StepCount()};
    ++count_;
    ++live_;
    allDeadIn_ = std::max(allDeadIn_, Slack(lifetime, 0));
}

// Lives first (a line's boundary), then bodies, from the scene's store: beside the other components of
// the scene rather than wherever the heap has room.
void ParticleSystem::Reserve(uint32_t capacity) {
    const size_t bytes = size_t(capacity) * (sizeof(Life) + sizeof(Body));
    auto* piece = static_cast<std::byte*>(Component::operator new(bytes, std::align_val_t{64}, GetScene()));
    auto* lives = reinterpret_cast<Life*>(piece);
    auto* bodies = reinterpret_cast<Body*>(piece + size_t(capacity) * sizeof(Life));
    std::copy_n(lives_, count_, lives);
    std::copy_n(bodies_, count_, bodies);
    Release();
    lives_ = lives;
    bodies_ = bodies;
    capacity_ = capacity;
}

void ParticleSystem::Release() {
    if (lives_) Component::operator delete(lives_, std::align_val_t{64});
    lives_ = nullptr;
    bodies_ = nullptr;
    capacity_ = 0;
}

void ParticleSystem::KeepChain() const {
    size_t n = 0;
    for (const SceneObject* o = Object().Parent(); o && n < kChainKept; o = o->Parent()) chain_[n++] = o;
    if (n < kChainKept) chain_[n] = nullptr;
}

// Frames alike (the usual case: a fixed frame time and steady forces) extend the last run.
inline void ParticleSystem::LogStep(float dt) {
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    if (!stepOpen_ || !SameBits(lastDt_, dt) || !SameBits(lastKeep_, keep) ||
        !SameBits(lastAcceleration_.x, acceleration.x) || !SameBits(lastAcceleration_.y, acceleration.y))
        StartRun(dt, keep);
    ++unplanned_;
    allDeadIn_ -= dt;
}

void ParticleSystem::StartRun(float dt, float keep) {
    steps_.push_back({StepCount(), dt, keep, acceleration});
    stepOpen_ = true;
    lastDt_ = dt;
    lastKeep_ = keep;
    lastAcceleration_ = acceleration;
}

// While it emits, nothing in the frame depends on deaths; after that, the frame the last particle dies
// ends the effect.
bool ParticleSystem::LastDeathMayBeDue(float dt) const {
    return (!emitting_ && allDeadIn_ <= 0) || unplanned_ >= kMaxUnplannedSteps || !(dt < kHugeStep);
}

void ParticleSystem::FindDeaths() const {
    if (deathsFoundAt_ == StepCount()) return;  // a particle emitted since is younger than any lifetime
    ReplayAges();
    for (Life& life : Lives()) {
        if (life.lifetime >= 0 && life.age >= life.lifetime) {
            life.lifetime = -1;
            ++dead_;
            --live_;
        }
    }
    deathsFoundAt_ = StepCount();
}

// Each particle adds the frame times it lived through in order, as a step every frame would have. One
// that has lived only through the last run of equal steps has the age those steps add up to from 0.
void ParticleSystem::ReplayAges() const {
    if (agedTo_ == StepCount()) return;
    const uint64_t now = StepCount();
    const uint64_t lastRun = steps_.empty() ? now : steps_.back().first;
    for (Life& life : Lives()) {
        if (life.lifetime < 0) continue;  // dead: dropped unread
        if (life.firstStep >= lastRun && now - life.firstStep <= kMaxSummedSteps) {
            life.age = EqualStepsSum(steps_.back().dt, size_t(now - life.firstStep));
            continue;
        }
        float age = life.age;
        ForEachStep(std::max(agedTo_, life.firstStep), [&age](uint64_t, const Step& s) { age += s.dt; });
        life.age = age;
    }
    agedTo_ = now;
}

void ParticleSystem::Plan() {
    double end = -std::numeric_limits<double>::infinity();
    for (const Life& life : Lives())
        if (life.lifetime >= 0) end = std::max(end, Slack(life.lifetime, life.age));
    allDeadIn_ = end;
    plannedAt_ += unplanned_;
    unplanned_ = 0;
}

void ParticleSystem::Compact() const {
    if (dead_ == 0) return;
    uint32_t n = count_, keep = 0;
    while (keep < n && lives_[keep].lifetime >= 0) ++keep;
    for (uint32_t i = keep + 1; i < n; ++i) {
        if (lives_[i].lifetime < 0) continue;
        bodies_[keep] = bodies_[i];
        lives_[keep] = lives_[i];
        ++keep;
    }
    count_ = keep;
    dead_ = 0;
    ForgetUnneededSteps();
}

// Runs that no living particle still has to replay are dropped; the last one stays open while any
// particle lives.
void ParticleSystem::ForgetUnneededSteps() const {
    if (count_ == 0) {
        steps_.clear();
        stepOpen_ = false;
        movedTo_ = agedTo_ = StepCount();
        return;
    }
    movedTo_ = std::max(movedTo_, lives_[0].firstStep);
    agedTo_ = std::max(agedTo_, lives_[0].firstStep);
    const uint64_t done = std::min(movedTo_, agedTo_);
    size_t spent = 0;
    while (spent + 1 < steps_.size() && RunEnd(spent) <= done) ++spent;
    if (spent > 0) steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(spent));
}

uint64_t ParticleSystem::RunEnd(size_t run) const {
    return run + 1 < steps_.size() ? steps_[run + 1].first : StepCount();
}

template <class F>
void ParticleSystem::ForEachStep(uint64_t from, F&& f) const {
    auto after = std::upper_bound(steps_.begin(), steps_.end(), from,
                                  [](uint64_t step, const Step& run) { return step < run.first; });
    for (size_t run = after == steps_.begin() ? 0 : size_t(after - steps_.begin()) - 1; run < steps_.size(); ++run) {
        const Step& s = steps_[run];
        for (uint64_t j = std::max(from, s.first), end = RunEnd(run); j < end; ++j) f(j, s);
    }
}

void ParticleSystem::CatchUp() const {
    FindDeaths();
    CatchUpMotion();
}

void ParticleSystem::CatchUpMotion() const {
    Compact();
    if (movedTo_ == StepCount()) return;
    Body* body = bodies_;
    const Life* life = lives_;
    size_t moving = 0, count = count_;
    ForEachStep(movedTo_, [&](uint64_t j, const Step& s) {
        while (moving < count && life[moving].firstStep <= j) ++moving;  // emitted before this step
        const float dt = s.dt, keep = s.keep;
        const float ax = s.acceleration.x * dt, ay = s.acceleration.y * dt;
        for (size_t i = 0; i < moving; ++i) {
            Body& b = body[i];
            b.velocity.x = (b.velocity.x + ax) * keep;
            b.velocity.y = (b.velocity.y + ay) * keep;
            b.position.x += b.velocity.x * dt;
            b.position.y += b.velocity.y * dt;
            b.rotation += b.spin * dt;
        }
    });
    movedTo_ = StepCount();
    ForgetUnneededSteps();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // The world mapping of a spawn walks every object above the emitter, each one or two cold lines in
    // a large scene, one after the other: asked for together, they arrive in about the time of one.
    if (worldSpace && emitting_) {
        Object().PrefetchTransform();
        for (const SceneObject* o : chain_) {
            if (!o) break;
            o->PrefetchTransform();
        }
    }
    if (live_ > 0) {
        // The deaths so far are found before a step whose ages are no ordinary numbers any more.
        if (!(dt < kHugeStep)) FindDeaths();
        LogStep(dt);
        if (LastDeathMayBeDue(dt)) {
            FindDeaths();
            Plan();
            // A system nobody looks at (headless, or off screen) catches its motion up now and then.
            if (StepCount() - movedTo_ > kMaxPendingSteps) CatchUpMotion();
        }
        if (live_ == 0) Compact();
    }
    if (emitting_) {
        cycleTime_ += dt;
        emitDebt_ += emissionRate * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        EmitAwake(n);
        if (cycleTime_ >= duration) {
            if (looping) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                EmitAwake(burstCount);
            } else {
                emitting_ = false;
                FindDeaths();
                Plan();
            }
        }
    }
    if (playing_ && !emitting_ && live_ == 0) playing_ = false;
    // Nothing left to move or emit: no frame updates until it plays or emits again.
    if (!playing_ && !emitting_ && live_ == 0) SetResting(true);
}

ParticleSystem::Particle ParticleSystem::At(size_t i) const {
    const Body& b = bodies_[i];
    Particle p;
    p.position = b.position;
    p.velocity = b.velocity;
    p.age = lives_[i].age;
    p.lifetime = lives_[i].lifetime;
    p.size = b.size;
    p.rotation = b.rotation;
    p.spin = b.spin;
    p.color = b.color;
    return p;
}

std::vector<ParticleSystem::Particle> ParticleSystem::Particles() const {
    CatchUp();
    std::vector<Particle> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i) out.push_back(At(i));
    return out;
}

Rect ParticleSystem::LocalBounds() const {
    float reach = shape == EmitShape::Point ? 0.0f : shapeRadius;
    reach += std::fabs(startSpeed) * startLifetime + startSize;
    Rect r{-reach, -reach, reach * 2, reach * 2};
    if (worldSpace && live_ > 0) {
        // Particles left behind in the world: bound them in local units.
        CatchUpMotion();
        Affine2 inv = LocalToWorld().Inverse();
        for (const Body& b : Bodies()) {
            Vec2 q = inv.Apply(b.position);
            r = r.Union(Rect{q.x - b.size, q.y - b.size, b.size * 2, b.size * 2});
        }
    }
    return r;
}

void ParticleSystem::Draw(Canvas2D& canvas) {
    if (live_ == 0) return;
    CatchUp();
    if (worldSpace) {
        TransformScope scope(canvas, LocalToWorld().Inverse());
        for (size_t i = 0; i < count_; ++i) DrawParticle(canvas, At(i), 1.0f);
        return;
    }
    for (size_t i = 0; i < count_; ++i) DrawParticle(canvas, At(i), 1.0f);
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
