#pragma once
// A handle to a running timed sequence: tells whether it still runs and can stop it.
#include <cstdint>

namespace engine {

class CoroutineScheduler;
struct ScheduledRoutine;

class Coroutine {
public:
    Coroutine() = default;
    Coroutine(CoroutineScheduler* scheduler, uint64_t id, ScheduledRoutine* routine = nullptr)
        : scheduler_(scheduler), id_(id), routine_(routine) {}

    bool IsRunning() const;
    void Stop();
    uint64_t Id() const { return id_; }
    ScheduledRoutine* Routine() const { return routine_; }
    explicit operator bool() const { return IsRunning(); }

private:
    CoroutineScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
    ScheduledRoutine* routine_ = nullptr;  // the scheduler's record; it names another sequence once this one ended
};

}  // namespace engine
