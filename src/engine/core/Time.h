#pragma once
// The one time service: scaled and real time, the time scale, frame counting, target frame rate and the
// fixed physics step. The frame loop advances it; everyone else only reads it.
#include <cstddef>
#include <cstdint>

namespace engine {

class Time {
public:
    static float Delta() { return s_.delta; }          // scaled seconds of this frame
    static float RealDelta() { return s_.realDelta; }  // unscaled seconds of this frame
    static double Now() { return s_.now; }             // scaled seconds since the scene began
    static double RealNow() { return s_.realNow; }     // unscaled seconds since the scene began
    static float Scale() { return s_.scale; }
    static void SetScale(float scale) { s_.scale = scale < 0 ? 0 : scale; }
    static int64_t Frame() { return s_.frame; }
    // Frame numbers start again at every Reset (each new scene): a frame number kept for later is
    // compared together with the epoch it was taken in.
    static uint64_t Epoch() { return epoch_; }
    // The scaled delta of one of the last kDeltaHistory frames (frame in (Frame() - kDeltaHistory, Frame()]),
    // 0 for any other: a component that skipped frames adds their deltas as the frames would have.
    static constexpr int64_t kDeltaHistory = 256;
    static float DeltaOfFrame(int64_t frame) {
        return frame <= s_.frame && frame > s_.frame - kDeltaHistory ? s_.deltas[size_t(frame % kDeltaHistory)] : 0.0f;
    }
    static float FixedStep() { return s_.fixedStep; }
    static void SetFixedStep(float step) { s_.fixedStep = step; }
    static int TargetFrameRate() { return s_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
    static int VSyncCount() { return s_.vSync; }
    static void SetVSyncCount(int count) { s_.vSync = count; }

    // Frame loop only: starts a new frame that lasted realSeconds of real time.
    static void BeginFrame(float realSeconds);
    static void Reset();

private:
    struct State {
        float delta = 0, realDelta = 0;
        double now = 0, realNow = 0;
        float scale = 1;
        int64_t frame = 0;
        float fixedStep = 0.02f;
        int targetFrameRate = 60;
        int vSync = 1;
        float deltas[kDeltaHistory] = {};  // by frame modulo the size
    };
    static State s_;
    static inline uint64_t epoch_ = 0;
};

}  // namespace engine
