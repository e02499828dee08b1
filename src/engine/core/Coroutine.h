#pragma once
// A handle to a running timed sequence: tells whether it still runs and can stop it.
#include <cstdint>

namespace engine {

class CoroutineScheduler;

class Coroutine {
public:
    Coroutine() = default;
    Coroutine(CoroutineScheduler* scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}

    bool IsRunning() const;
    void Stop();
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsRunning(); }

private:
    CoroutineScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
