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
// Particles are kept as parallel arrays. Every frame ages them and removes the dead; their motion is
// caught up only when something looks at it (drawing, bounds, Particles()): each frame's step is logged
// and replayed then, with the same arithmetic in the same order, so a lazy catch-up equals moving them
// every frame.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class ParticleSystem : public Renderer2D {
public:
    enum class EmitShape { Point, Circle, Ring };
    enum class Look { Circle, Square, Star, Cross, Ring, Streak, Spark };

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

    // Main module
    Color startColor = Color::White();
    float startSize = 0.2f;
    float startLifetime = 1;
    float startSpeed = 2;
    float startRotation = 0;         // degrees
    float sizeVariation = 0.25f;     // each particle's size, speed and lifetime vary by up to this fraction
    float speedVariation = 0.25f;
    float lifetimeVariation = 0.2f;
    float spinSpeed = 0;             // degrees per second, random sign
    float duration = 1;              // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;         // plays each time its object becomes active
    int maxParticles = 100;
    bool worldSpace = false;         // particles stay where they were emitted while the object moves

    // Emission
    float emissionRate = 10;         // particles per second
    int burstCount = 0;              // emitted at once at the start of each cycle

    // Shape of the emitter
    EmitShape shape = EmitShape::Point;
    float shapeRadius = 0.5f;
    Vec2 direction{0, 1};            // Point emitter: main direction
    float spreadAngle = 360;         // Point emitter: full cone angle in degrees around `direction`

    // Over lifetime
    Vec2 acceleration{};             // local (or world) units per second squared
    float drag = 0;                  // fraction of velocity lost per second
    float endSizeFactor = 1;         // size at death / start size
    float endAlpha = 0;              // alpha at death / start alpha
    float fadeInFraction = 0.1f;     // fraction of the life spent fading in

    // Look
    Look look = Look::Circle;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now (even when stopped).
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const { return age_.size() - dead_; }
    // The living particles, moved up to now, in emission order.
    std::vector<Particle> Particles() const;
    // Advances the effect by `dt` scaled seconds (the frame update calls this with Time::Delta()).
    void Simulate(float dt);

    void OnEnable() override;
    void OnUpdate() override;
    Rect LocalBounds() const override;
    void Draw(Canvas2D& canvas) override;

private:
    // One frame's motion: what the frame moved every particle alive at its start by.
    struct Step {
        float dt;
        float keep;  // velocity factor left after drag
        Vec2 acceleration;
    };
    // Motion state, current up to movedTo_ (a particle emitted later starts at its own firstStep_).
    struct Motion {
        std::vector<float> x, y, vx, vy, rotation;
    };

    void SpawnOne();
    Vec2 SpawnPoint(Vec2& outDirection) const;
    Particle At(size_t i) const;
    void DrawParticle(Canvas2D& canvas, const Particle& p, float scale) const;
    void LogStep(float dt);
    void AgeAndMarkDead(float dt);
    void Compact() const;  // drops the particles marked dead, keeping the order
    void ForgetUnneededSteps() const;
    void CatchUp() const;  // replays the logged steps: motion current as of now
    void ClearParticles();

    // Per particle, in emission order. A particle that dies is marked (lifetime -1) and dropped when
    // the arrays are next looked at or are full.
    mutable Motion motion_;
    mutable std::vector<float> spin_, age_, lifetime_, size_;
    mutable std::vector<Color> color_;
    mutable std::vector<uint64_t> firstStep_;  // the first logged step that moves it (non-decreasing)
    mutable size_t dead_ = 0;
    // Steps stepBase_ .. stepCount_ - 1 (absolute numbers), those from movedTo_ on still to replay.
    mutable std::vector<Step> steps_;
    mutable uint64_t stepBase_ = 0;
    mutable uint64_t movedTo_ = 0;
    uint64_t stepCount_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
