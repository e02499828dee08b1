#pragma once
// A particle effect: emits small shapes over time from a point, a disc or a ring, moves and fades them,
// and draws them. Simulated in every frame's update from the scaled frame time and engine::Random only
// (no wall clock), so a seeded run replays exactly, headless included. Sizes, speeds and shape radii are
// local units of the object, so the object's scale scales the whole effect.
//
// Play() starts (or restarts) emission; Stop() ends emission and lets living particles finish
// (Stop(true) also clears them). IsPlaying() is true from Play() until Stop(), or, for a non-looping
// effect, until its duration is over and its last particle has died.
//
// Particles are kept in two arrays, which a frame touches only for a spawn. Each frame's step is logged;
// ages and motion are replayed from the log, with the same arithmetic in the same order as stepping them
// every frame, when something depends on them: the count, the drawing, bounds, Particles(), a full
// system, or (once emission has ended) the frame the last one may die, which a clock bounds a little
// early. Ages only grow, so a particle found past its lifetime later is exactly one that died by then.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class ParticleSystem : public Renderer2D {
public:
    enum class EmitShape { Point, Circle, Ring };
    enum class Look : uint8_t { Circle, Square, Star, Cross, Ring, Streak, Spark };

    struct Particle {
        Vec2 position;   // local units, or world units when worldSpace is set
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float spin = 0;  // degrees per second
        Color color;
    };

private:
    // A run of frames that moved every particle alive at their start alike, from step `first` up to the
    // next run's first step (or the current step).
    struct Step {
        uint64_t first;
        float dt;
        float keep;  // velocity factor left after drag
        Vec2 acceleration;
    };
    // What a particle looks like and how it moves; motion current up to movedTo_.
    struct Body {
        Vec2 position, velocity;
        float rotation, spin, size;
        Color color;
    };
    // How long it has lived, current up to agedTo_. A particle that dies is marked (lifetime -1) and
    // dropped when the particles are next looked at or are full.
    struct Life {
        float age, lifetime;
        uint64_t firstStep;  // the first logged step that moves and ages it (non-decreasing)
    };

    // The system stepped two after this one in the frame's walk, as that one told at its step, with what it
    // expects to read (kAheadSpawns, kAheadFourthLine in the low bits). This step asks for those lines,
    // so they arrive while what lies between is updated. Only a hint where to fetch, never read through.
    // In the line the base class leaves.
    static constexpr uintptr_t kAheadSpawns = 1, kAheadFourthLine = 2, kAheadBits = 3;
    uintptr_t ahead_ = 0;

public:
    // Read every frame. With the frame's own state below they fill one cache line of their own.
    alignas(64) float emissionRate = 10;  // particles per second
    float duration = 1;                   // seconds of one emission cycle
    float drag = 0;                       // fraction of velocity lost per second
    Vec2 acceleration{};                  // local (or world) units per second squared
    bool looping = true;
    bool worldSpace = false;              // particles stay where they were emitted while the object moves

private:
    bool playing_ = false;
    bool emitting_ = false;
    mutable bool stepOpen_ = false;  // the last run is the one the next step may extend
    uint16_t unplanned_ = 0;         // steps logged since ages were last planned from (a plan comes by 240)
    mutable uint32_t live_ = 0;      // particles not known to be dead: the count once deaths are found
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    // Seconds left until every particle may have reached its lifetime: until then some surely lives.
    double allDeadIn_ = -std::numeric_limits<double>::infinity();
    float lastDt_ = 0, lastKeep_ = 0;
    Vec2 lastAcceleration_{};

public:
    // Read by a spawn, all in the next line. Main module:
    Color startColor = Color::White();
    float startSize = 0.2f;
    float startLifetime = 1;
    float startSpeed = 2;
    float startRotation = 0;         // degrees
    float sizeVariation = 0.25f;     // each particle's size, speed and lifetime vary by up to this fraction
    float speedVariation = 0.25f;
    float lifetimeVariation = 0.2f;
    float spinSpeed = 0;             // degrees per second, random sign
    // Shape of the emitter
    EmitShape shape = EmitShape::Point;
    float shapeRadius = 0.5f;
    float spreadAngle = 360;         // Point emitter: full cone angle in degrees around `direction`
    int maxParticles = 100;

private:
    // A spawn's third line: the particles in emission order and the step count. Their records lie in one
    // piece of the scene's component store (on huge pages in a big scene), `capacity_` of each kind.
    mutable Body* bodies_ = nullptr;
    mutable Life* lives_ = nullptr;
    mutable uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    mutable uint32_t dead_ = 0;

public:
    int burstCount = 0;  // emitted at once at the start of each cycle

    Vec2 direction{0, 1};  // Point emitter: main direction

private:
    uint64_t plannedAt_ = 0;  // the step of the last plan
    // A world-space spawn's fourth line: the objects above this one as the last one found them, fetched
    // together before the next.
    static constexpr size_t kChainKept = 7;
    alignas(64) mutable const SceneObject* chain_[kChainKept] = {};

public:
    // Read when it starts or is drawn.
    bool playOnAwake = true;         // plays each time its object becomes active
    Look look = Look::Circle;

    // Over lifetime
    float endSizeFactor = 1;         // size at death / start size
    float endAlpha = 0;              // alpha at death / start alpha
    float fadeInFraction = 0.1f;     // fraction of the life spent fading in

    void Play();
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now (even when stopped).
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const;
    // The living particles, moved up to now, in emission order.
    std::vector<Particle> Particles() const;
    // Advances the effect by `dt` scaled seconds (the frame update calls this with Time::Delta()).
    void Simulate(float dt);

    ~ParticleSystem() override;

    void OnEnable() override;
    void OnUpdate() override;
    Rect LocalBounds() const override;
    void Draw(Canvas2D& canvas) override;

private:
    bool CountStep();
    void FetchAhead() const;
    // Tells the system stepped two before this one in the frame where this one's next step will read.
    void TellTheOneBefore(float dt);
    // Emit() from the frame's own step: the system is awake already.
    void EmitAwake(int count);
    void SpawnOne();
    Vec2 SpawnPoint(Vec2& outDirection) const;
    Particle At(size_t i) const;
    void DrawParticle(Canvas2D& canvas, const Particle& p, float scale) const;
    void LogStep(float dt);
    void StartRun(float dt, float keep);  // a step unlike the last run's begins a new run
    bool LastDeathMayBeDue(float dt) const;
    // Replays the ages and marks the particles that have reached their lifetime.
    void FindDeaths() const;
    void ReplayAges() const;
    // Bounds the time until every particle may be dead from the ages now.
    void Plan();
    void Compact() const;  // drops the particles marked dead, keeping the order
    void ForgetUnneededSteps() const;
    uint64_t RunEnd(size_t run) const;
    // f(step, run) for every logged step from `from` up to the current one.
    template <class F>
    void ForEachStep(uint64_t from, F&& f) const;
    void CatchUp() const;  // deaths found, ages and motion current as of now
    void CatchUpMotion() const;
    void ClearParticles();
    std::span<Body> Bodies() const { return {bodies_, count_}; }
    std::span<Life> Lives() const { return {lives_, count_}; }
    // Room for `capacity` particles, the living ones kept.
    void Reserve(uint32_t capacity);
    void Release();

    void KeepChain() const;
    uint64_t StepCount() const { return plannedAt_ + unplanned_; }

    // Runs of steps from steps_.front().first to StepCount() - 1 (absolute numbers).
    mutable std::vector<Step> steps_;
    mutable uint64_t deathsFoundAt_ = 0;
    mutable uint64_t movedTo_ = 0;
    mutable uint64_t agedTo_ = 0;
};

}  // namespace engine
