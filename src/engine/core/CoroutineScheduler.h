#pragma once
// Runs the timed sequences of one scene: starts them, resumes them when their wait is over, and ends them
// when their owner is deactivated or destroyed. A sequence stopped while it is executing is destroyed as
// soon as it next suspends, so nothing is ever freed under a running frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Task.h"

namespace engine {

class Component;

class CoroutineScheduler {
public:
    CoroutineScheduler();
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the sequence at once until its first wait; returns a handle (not running if it ended already).
    Coroutine Start(Component* owner, Task task);
    // Starts a nested sequence for the awaiting parent; returns false if it ended immediately.
    bool StartNested(Task::Handle parent, Task::Handle child);

    void Stop(uint64_t id);
    void StopAll(Component* owner);
    bool IsRunning(uint64_t id) const;

    void ResumeFrameWaits();   // the coroutine phase of a frame
    void ResumeEndOfFrame();   // the end-of-frame phase
    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    size_t RunningCount() const { return byId_.size(); }

    static CoroutineScheduler* Current();  // the scheduler resuming the current sequence, if any

private:
    struct Routine {
        uint64_t id = 0;
        Task::Handle handle{};
        Component* owner = nullptr;
        uint64_t parent = 0;
        bool executing = false;
        bool cancelled = false;
    };

    Routine* Add(Component* owner, Task::Handle handle, uint64_t parent);
    void Run(Routine* r);
    bool Ready(const Routine& r, bool endOfFramePhase) const;
    void Finish(Routine* r);
    void Remove(Routine* r);
    void Compact();

    uint64_t nextId_ = 1;
    std::vector<uint64_t> order_;  // start order, by id
    std::unordered_map<uint64_t, std::unique_ptr<Routine>> byId_;
    std::unordered_map<Component*, std::vector<uint64_t>> byOwner_;
    std::unordered_map<uint64_t, std::vector<uint64_t>> waiters_;  // sequence id -> ids waiting for it
    bool inEndOfFrame_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
