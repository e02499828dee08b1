#pragma once
// Runs the timed sequences of one scene: starts them, resumes them when their wait is over, and ends them
// when their owner is deactivated or destroyed. A sequence stopped while it is executing is destroyed as
// soon as it next suspends, so nothing is ever freed under a running frame.
//
// Waiting sequences are kept in two lists in start order, one for the coroutine phase and one for the
// end-of-frame phase, each entry carrying what its sequence waits for, so a phase reads only its own list
// and touches a sequence only to resume it. Waits for scaled or real seconds sit instead in one queue per
// clock, soonest first: a phase takes out only those that are due and resumes them in start order among
// the list's entries.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Task.h"

namespace engine {

class Component;

// One sequence the scheduler runs. Kept in a pool: the address stays valid while the scheduler lives, and
// `id` tells whether it still holds the same sequence (0: free). What a resume reads and writes comes
// first, so resuming a sequence touches one line of its record.
struct alignas(64) ScheduledRoutine {
    enum class Filed : uint8_t { Nowhere, FrameList, FrameJoining, EndList, EndJoining, ScaledTimer, RealTimer };
    uint64_t id = 0;
    Task::Handle handle{};
    bool executing = false;
    bool cancelled = false;
    Filed filed = Filed::Nowhere;
    Component* owner = nullptr;
    ScheduledRoutine* ownerPrev = nullptr;  // the owner's sequences in start order (the first one's
    ScheduledRoutine* ownerNext = nullptr;  // ownerPrev is the last)
    ScheduledRoutine* parent = nullptr;     // the sequence that started it with co_await, if any
    uint64_t parentId = 0;
    std::vector<std::pair<ScheduledRoutine*, uint64_t>> waiters;  // in the order they began to wait
};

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
    void Stop(ScheduledRoutine* routine, uint64_t id);
    void StopAll(Component* owner);
    bool IsRunning(uint64_t id) const;
    bool IsRunning(const ScheduledRoutine* routine, uint64_t id) const {
        return routine && routine->id == id && id != 0 && !routine->cancelled;
    }
    // The sequence with this id, or nullptr: a search, for handles made from an id alone.
    ScheduledRoutine* Find(uint64_t id) const;
    // The sequence a handle names: its pooled record when it has one (a record holding another id means
    // the sequence ended), otherwise found by id.
    ScheduledRoutine* Resolve(ScheduledRoutine* known, uint64_t id) const { return known ? known : Find(id); }

    void ResumeFrameWaits();   // the coroutine phase of a frame
    void ResumeEndOfFrame();   // the end-of-frame phase
    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    size_t RunningCount() const { return running_; }

    static CoroutineScheduler* Current();  // the scheduler resuming the current sequence, if any

private:
    using Routine = ScheduledRoutine;
    using Filed = ScheduledRoutine::Filed;
    // A waiting sequence in a phase list, with a copy of what it waits for and where its frame is, so
    // the walk can fetch the record and the frame of the sequences it will resume next.
    struct Waiting {
        uint64_t id = 0;
        Routine* routine = nullptr;  // nullptr: a hole (it left the list)
        void* state = nullptr;       // the sequence's frame
        int64_t frame = 0;
        double until = 0;
        Routine* target = nullptr;   // Routine: the sequence waited for
        uint64_t targetId = 0;
        WaitState::Kind kind = WaitState::Kind::None;
    };
    struct WaitList {
        std::vector<Waiting> items;        // start order
        std::vector<Routine*> joining;     // filed since the list was last walked, in any order
        std::vector<Waiting> incoming, merged;  // kept for the merges
        size_t holes = 0;
        Filed listed, waiting;             // the marks of a sequence in the list and among the joiners
    };
    // A wait for a clock value. An entry whose sequence no longer holds `id` or left the queue is stale.
    struct Timer {
        double until = 0;
        int64_t frame = 0;
        uint64_t id = 0;
        Routine* routine = nullptr;
        void* state = nullptr;  // the sequence's frame, fetched ahead of its resume
    };
    // The timed waits of one clock, filed by the clock value to reach: a ring of buckets of 1/128 s each
    // for the next 8 s (a bucket is taken whole once the clock has passed it, the one the clock is in
    // entry by entry), and a min-heap by that value for what lies further. `stale` counts the entries
    // left since the last clean-up (at most that many are stale).
    struct TimerQueue {
        static constexpr int64_t kBuckets = 1024;
        static constexpr double kPerSecond = 128;
        std::vector<Timer> ring[kBuckets];  // bucket k % kBuckets: keys k in [cursor, cursor + kBuckets)
        std::vector<Timer> later;           // keys from cursor + kBuckets on
        int64_t cursor = 0;                 // no key below it in the ring
        size_t size = 0;
        size_t stale = 0;
    };

    Routine* Add(Component* owner, Task::Handle handle, Routine* parent);
    Routine* NewRecord();
    // The wait is over: the sequence waits for nothing until it next suspends.
    static void ClearWait(Task::promise_type& promise);
    static void Fetch(const Routine* r, const void* state);
    Waiting Entry(Routine* r, const WaitState& wait) const;
    void Free(Routine* r);
    // Resumes the sequence; `home` is the entry of `homeList` it was resumed from, if any.
    void Run(Routine* r, WaitList* homeList = nullptr, Waiting* home = nullptr);
    void File(Routine* r, WaitList* homeList, Waiting* home);
    void Unfile(Routine* r);
    void Merge(WaitList& list);
    bool Ready(const Routine& r, bool endOfFramePhase) const;
    bool Due(const Waiting& w) const;
    static bool Timed(Filed f) { return f == Filed::ScaledTimer || f == Filed::RealTimer; }
    bool Current(const Timer& t) const { return t.routine->id == t.id && Timed(t.routine->filed); }
    void PushTimer(TimerQueue& queue, const Timer& timer);
    static void File(TimerQueue& queue, const Timer& timer);
    void DropStale(TimerQueue& queue);
    void Refile(TimerQueue& queue, int64_t cursor);
    void TakeDueTimers(TimerQueue& queue, double now);
    void TakeTimer(const Timer& t);
    void TakeDueTimers();
    void Finish(Routine* r);
    void Remove(Routine* r);
    void Link(Routine* r);
    void Unlink(Routine* r);
    static Waiting* Search(WaitList& list, uint64_t id);

    uint64_t nextId_ = 1;
    size_t running_ = 0;
    // Records in blocks of kBlock, handed out in order; freed ones are taken again first.
    static constexpr size_t kBlock = 64;
    std::vector<std::unique_ptr<Routine[]>> pool_;
    size_t blockUsed_ = kBlock;
    std::vector<Routine*> free_;
    WaitList frameWaits_{{}, {}, {}, {}, 0, Filed::FrameList, Filed::FrameJoining};
    WaitList endWaits_{{}, {}, {}, {}, 0, Filed::EndList, Filed::EndJoining};
    TimerQueue scaledTimers_, realTimers_;
    // Timers whose clock value is reached but not their first frame (filed this frame), and the due ones
    // of the running coroutine phase in start order.
    std::vector<Timer> heldTimers_, dueTimers_, held_;
    // While the coroutine phase walks its list: the place reached, the first id started during the phase
    // and the sequences filed meanwhile that may be ready before the walk ends (a min-heap by id).
    bool walkingFrame_ = false;
    uint64_t cursor_ = 0, limit_ = 0;
    std::vector<std::pair<uint64_t, Routine*>> lateJoiners_;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
