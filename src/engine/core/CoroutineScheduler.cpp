#include "engine/core/CoroutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
thread_local CoroutineScheduler* t_current = nullptr;
}

CoroutineScheduler* CoroutineScheduler::Current() { return t_current; }

CoroutineScheduler::CoroutineScheduler() = default;

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& block : pool_)
        for (size_t i = 0; i < kBlock; ++i)
            if (Routine& r = block[i]; r.id != 0 && r.handle) r.handle.destroy();
}

CoroutineScheduler::Routine* CoroutineScheduler::NewRecord() {
    if (!free_.empty()) {
        Routine* r = free_.back();
        free_.pop_back();
        return r;
    }
    if (blockUsed_ == kBlock) {
        pool_.push_back(std::make_unique<Routine[]>(kBlock));
        blockUsed_ = 0;
    }
    return &pool_.back()[blockUsed_++];
}

CoroutineScheduler::Routine* CoroutineScheduler::Add(Component* owner, Task::Handle handle, Routine* parent) {
    Routine* r = NewRecord();
    r->id = nextId_++;
    r->handle = handle;
    r->owner = owner;
    r->parent = parent;
    r->parentId = parent ? parent->id : 0;
    handle.promise().id = r->id;
    handle.promise().routine = r;
    Link(r);
    ++running_;
    return r;
}

void CoroutineScheduler::Free(Routine* r) {
    r->id = 0;
    r->handle = {};
    r->owner = nullptr;
    r->parent = nullptr;
    r->parentId = 0;
    r->waiters.clear();
    r->executing = r->cancelled = false;
    r->filed = Filed::Nowhere;
    free_.push_back(r);
    --running_;
}

// The owner's sequences in start order: appended at the end, the first one's ownerPrev is the last.
void CoroutineScheduler::Link(Routine* r) {
    if (!r->owner) return;
    Routine*& first = r->owner->routines_;
    r->ownerNext = nullptr;
    if (!first) {
        first = r;
        r->ownerPrev = r;
        return;
    }
    Routine* last = first->ownerPrev;
    last->ownerNext = r;
    r->ownerPrev = last;
    first->ownerPrev = r;
}

void CoroutineScheduler::Unlink(Routine* r) {
    if (!r->owner) return;
    Routine*& first = r->owner->routines_;
    if (r == first) {
        first = r->ownerNext;
        if (first) first->ownerPrev = r->ownerPrev;
    } else {
        r->ownerPrev->ownerNext = r->ownerNext;
        if (r->ownerNext)
            r->ownerNext->ownerPrev = r->ownerPrev;
        else
            first->ownerPrev = r->ownerPrev;
    }
    r->ownerPrev = r->ownerNext = nullptr;
    r->owner = nullptr;
}

Coroutine CoroutineScheduler::Start(Component* owner, Task task) {
    Task::Handle handle = task.Release();
    if (!handle) return {};
    Routine* r = Add(owner, handle, nullptr);
    uint64_t id = r->id;
    Run(r);
    return Coroutine{this, id, r};
}

bool CoroutineScheduler::StartNested(Task::Handle parent, Task::Handle child) {
    Routine* p = parent.promise().routine;
    if (p && p->id != parent.promise().id) p = nullptr;
    Routine* r = Add(p ? p->owner : nullptr, child, p);
    uint64_t childId = r->id;
    parent.promise().child = childId;
    parent.promise().childRoutine = r;
    Run(r);
    if (!IsRunning(r, childId)) {
        parent.promise().child = 0;
        parent.promise().childRoutine = nullptr;
        return false;  // ended without waiting: the parent goes straight on
    }
    parent.promise().wait = WaitState{WaitState::Kind::Routine, 0, 0, childId, r};
    return true;
}

void CoroutineScheduler::Run(Routine* r, WaitList* homeList, Waiting* home) {
    CoroutineScheduler* previous = t_current;
    t_current = this;
    r->executing = true;
    r->handle.resume();
    r->executing = false;
    t_current = previous;
    if (r->cancelled) {
        Remove(r);
    } else if (r->handle.done()) {
        Finish(r);
    } else {
        File(r, homeList, home);
    }
}

// Puts a sequence that just suspended into the list of its wait: back into the entry it was resumed
// from when that is in the same list, otherwise among the list's joiners.
void CoroutineScheduler::File(Routine* r, WaitList* homeList, Waiting* home) {
    WaitState& wait = r->handle.promise().wait;
    if (wait.kind == WaitState::Kind::ScaledTime || wait.kind == WaitState::Kind::RealTime) {
        const bool real = wait.kind == WaitState::Kind::RealTime;
        r->filed = real ? Filed::RealTimer : Filed::ScaledTimer;
        PushTimer(real ? realTimers_ : scaledTimers_, {wait.until, wait.frame, r->id, r, r->handle.address()});
        return;
    }
    Waiting entry = Entry(r, wait);
    if (wait.kind == WaitState::Kind::Routine && IsRunning(entry.target, wait.routine))
        entry.target->waiters.emplace_back(r, r->id);
    const bool end = wait.kind == WaitState::Kind::EndOfFrame;
    WaitList& list = end ? endWaits_ : frameWaits_;
    if (homeList == &list) {
        *home = entry;
        --list.holes;
        r->filed = list.listed;
        return;
    }
    r->filed = list.waiting;
    list.joining.push_back(r);
    // Ready before the running walk passes it: only a wait for nothing or for another sequence can be.
    bool mayBeReadyNow = wait.kind == WaitState::Kind::None || wait.kind == WaitState::Kind::Routine;
    if (!end && walkingFrame_ && mayBeReadyNow && r->id > cursor_ && r->id < limit_) {
        lateJoiners_.emplace_back(r->id, r);
        std::push_heap(lateJoiners_.begin(), lateJoiners_.end(), std::greater<>{});
    }
}

CoroutineScheduler::Waiting CoroutineScheduler::Entry(Routine* r, const WaitState& wait) const {
    Waiting entry{r->id, r, r->handle.address(), wait.frame, wait.until, nullptr, 0, wait.kind};
    if (wait.kind == WaitState::Kind::Routine) {
        entry.target = Resolve(wait.target, wait.routine);
        entry.targetId = wait.routine;
    }
    return entry;
}

CoroutineScheduler::Waiting* CoroutineScheduler::Search(WaitList& list, uint64_t id) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), id,
                               [](const Waiting& w, uint64_t i) { return w.id < i; });
    return it != list.items.end() && it->id == id ? &*it : nullptr;
}

// Takes a sequence out of the list it waits in (a joiner is dropped when the list takes its joiners).
void CoroutineScheduler::Unfile(Routine* r) {
    if (Timed(r->filed)) ++(r->filed == Filed::RealTimer ? realTimers_ : scaledTimers_).stale;  // dropped when popped
    WaitList* list = r->filed == Filed::FrameList ? &frameWaits_ : r->filed == Filed::EndList ? &endWaits_ : nullptr;
    r->filed = Filed::Nowhere;
    if (!list) return;
    Waiting* w = Search(*list, r->id);
    if (!w || w->routine != r) return;
    w->routine = nullptr;
    ++list->holes;
}

// Takes the joiners still waiting for this list, in start order, and closes the holes once they are a
// quarter of it.
void CoroutineScheduler::Merge(WaitList& list) {
    list.incoming.clear();
    for (Routine* r : list.joining) {
        if (r->filed != list.waiting) continue;  // left again, or taken already
        r->filed = list.listed;
        list.incoming.push_back(Entry(r, r->handle.promise().wait));
    }
    list.joining.clear();
    const bool fewHoles = list.holes * 4 <= list.items.size();
    if (list.incoming.empty() && fewHoles) return;
    std::sort(list.incoming.begin(), list.incoming.end(), [](const Waiting& a, const Waiting& b) { return a.id < b.id; });
    if (fewHoles && (list.items.empty() || list.incoming.front().id > list.items.back().id)) {
        list.items.insert(list.items.end(), list.incoming.begin(), list.incoming.end());
        return;
    }
    list.merged.clear();
    list.merged.reserve(list.items.size() - list.holes + list.incoming.size());
    auto j = list.incoming.begin();
    for (const Waiting& w : list.items) {
        if (!w.routine) continue;
        for (; j != list.incoming.end() && j->id < w.id; ++j) list.merged.push_back(*j);
        list.merged.push_back(w);
    }
    list.merged.insert(list.merged.end(), j, list.incoming.end());
    std::swap(list.items, list.merged);
    list.holes = 0;
}

void CoroutineScheduler::Finish(Routine* r) {
    uint64_t id = r->id;
    std::vector<std::pair<Routine*, uint64_t>> waiters = std::move(r->waiters);
    Remove(r);
    // Wake whoever waits for this sequence, in the order they began to wait.
    for (auto [w, waiterId] : waiters) {
        if (w->id != waiterId || w->executing || w->cancelled) continue;
        WaitState& wait = w->handle.promise().wait;
        if (wait.kind == WaitState::Kind::Routine && wait.routine == id) {
            Unfile(w);
            ClearWait(w->handle.promise());
            w->handle.promise().child = 0;
            w->handle.promise().childRoutine = nullptr;
            Run(w);
        }
    }
}

void CoroutineScheduler::Remove(Routine* r) {
    if (r->executing) {
        r->cancelled = true;
        Unlink(r);  // its owner may be gone before it suspends
        return;
    }
    uint64_t childId = r->handle ? r->handle.promise().child : 0;
    Routine* child = r->handle ? r->handle.promise().childRoutine : nullptr;
    if (r->handle) r->handle.destroy();
    r->handle = {};
    Unfile(r);
    Unlink(r);
    Free(r);
    if (childId) Stop(child, childId);  // a nested sequence ends with its parent
}

ScheduledRoutine* CoroutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& block : pool_)
        for (size_t i = 0; i < kBlock; ++i)
            if (block[i].id == id) return &block[i];
    return nullptr;
}

void CoroutineScheduler::Stop(uint64_t id) { Stop(Find(id), id); }

void CoroutineScheduler::Stop(Routine* r, uint64_t id) {
    if (!r || r->id != id || id == 0) return;
    Routine* parent = r->parent;
    uint64_t parentId = r->parentId;
    Remove(r);
    // A parent waiting on a stopped nested sequence would wait forever: it goes on as if it had ended.
    if (parent && parent->id == parentId && !IsRunning(r, id) && !parent->executing && !parent->cancelled) {
        WaitState& wait = parent->handle.promise().wait;
        if (wait.kind == WaitState::Kind::Routine && wait.routine == id) wait = WaitState{};
    }
}

void CoroutineScheduler::StopAll(Component* owner) {
    if (!owner || !owner->routines_) return;
    std::vector<std::pair<Routine*, uint64_t>> owned;
    for (Routine* r = owner->routines_; r; r = r->ownerNext) owned.emplace_back(r, r->id);
    for (auto [r, id] : owned) r->cancelled = true;
    for (auto [r, id] : owned) {
        if (r->id != id) continue;
        if (r->executing) {
            Unlink(r);  // destroyed when it next suspends
            continue;
        }
        r->cancelled = false;
        Remove(r);
    }
}

bool CoroutineScheduler::IsRunning(uint64_t id) const { return IsRunning(Find(id), id); }

bool CoroutineScheduler::Ready(const Routine& r, bool endOfFramePhase) const {
    const WaitState& w = r.handle.promise().wait;
    using K = WaitState::Kind;
    switch (w.kind) {
        case K::None: return !endOfFramePhase;
        case K::Frames: return !endOfFramePhase && Time::Frame() >= w.frame;
        case K::ScaledTime: return !endOfFramePhase && Time::Frame() >= w.frame && Time::Now() >= w.until - 1e-9;
        case K::RealTime: return !endOfFramePhase && Time::Frame() >= w.frame && Time::RealNow() >= w.until - 1e-9;
        case K::Until: {
            const auto& condition = r.handle.promise().condition;
            return !endOfFramePhase && Time::Frame() >= w.frame && condition && *condition && (*condition)();
        }
        case K::EndOfFrame: return endOfFramePhase && Time::Frame() >= w.frame;
        case K::Routine: return !endOfFramePhase && !IsRunning(Resolve(w.target, w.routine), w.routine);
    }
    return false;
}

// Ready, from the list entry: what Ready answers for the phase of the entry's list.
bool CoroutineScheduler::Due(const Waiting& w) const {
    using K = WaitState::Kind;
    switch (w.kind) {
        case K::None: return true;
        case K::Frames: return Time::Frame() >= w.frame;
        case K::ScaledTime: return Time::Frame() >= w.frame && Time::Now() >= w.until - 1e-9;
        case K::RealTime: return Time::Frame() >= w.frame && Time::RealNow() >= w.until - 1e-9;
        case K::Until: {
            if (Time::Frame() < w.frame) return false;
            const auto& condition = w.routine->handle.promise().condition;
            return condition && *condition && (*condition)();
        }
        case K::EndOfFrame: return Time::Frame() >= w.frame;
        case K::Routine: return !IsRunning(w.target, w.targetId);
    }
    return false;
}

void CoroutineScheduler::ClearWait(Task::promise_type& promise) {
    if (promise.wait.kind == WaitState::Kind::Until) promise.condition.reset();
    promise.wait = WaitState{};
}

// A resume reads the record's first line and the frame's head (the resume point, the promise's wait, the
// sequence's first locals).
void CoroutineScheduler::Fetch(const Routine* r, const void* state) {
    if (!r) return;  // a hole
    Prefetch(r);
    Prefetch(state);
    Prefetch(static_cast<const char*>(state) + 64);
}

namespace {
struct Sooner {  // heap order: the soonest on top
    bool operator()(const auto& a, const auto& b) const { return a.until > b.until; }
};
}  // namespace

namespace {
// The bucket of a clock value: the value times 128 rounded down (exact: a power of two), or a far key for
// values out of range. A timer is due once `now >= until - 1e-9`: every timer of a bucket below the
// clock's own is due, none above it is.
int64_t KeyOf(double value) {
    constexpr double kFar = 4e18;
    const double scaled = std::floor(value * 128);
    return scaled > -kFar && scaled < kFar ? static_cast<int64_t>(scaled) : static_cast<int64_t>(kFar);
}
}  // namespace

// Into its bucket, or the heap beyond the ring (a timer whose bucket the ring has passed already is due,
// and goes into the first bucket, which is looked at first).
void CoroutineScheduler::File(TimerQueue& queue, const Timer& timer) {
    const int64_t key = std::max(KeyOf(timer.until - 1e-9), queue.cursor);
    ++queue.size;
    if (key < queue.cursor + TimerQueue::kBuckets) {
        queue.ring[key % TimerQueue::kBuckets].push_back(timer);
        return;
    }
    queue.later.push_back(timer);
    std::push_heap(queue.later.begin(), queue.later.end(), Sooner{});
}

void CoroutineScheduler::PushTimer(TimerQueue& queue, const Timer& timer) {
    // Stale entries of stopped sequences are dropped once they are half of a sizeable queue.
    if (queue.stale > 32 && queue.stale * 2 > queue.size) DropStale(queue);
    File(queue, timer);
}

void CoroutineScheduler::DropStale(TimerQueue& queue) {
    auto stale = [this](const Timer& t) { return !Current(t); };
    queue.size = 0;
    for (auto& bucket : queue.ring) {
        std::erase_if(bucket, stale);
        queue.size += bucket.size();
    }
    std::erase_if(queue.later, stale);
    std::make_heap(queue.later.begin(), queue.later.end(), Sooner{});
    queue.size += queue.later.size();
    queue.stale = 0;
}

// Files every timer again from a new cursor (the clock was set back, as a new scene does).
void CoroutineScheduler::Refile(TimerQueue& queue, int64_t cursor) {
    std::vector<Timer> all = std::move(queue.later);
    queue.later.clear();
    for (auto& bucket : queue.ring) {
        all.insert(all.end(), bucket.begin(), bucket.end());
        bucket.clear();
    }
    queue.cursor = cursor;
    queue.size = 0;
    for (const Timer& t : all) File(queue, t);
}

// Stale ones are dropped when the walk reaches them: their records are not read here.
void CoroutineScheduler::TakeTimer(const Timer& t) { (Time::Frame() >= t.frame ? dueTimers_ : heldTimers_).push_back(t); }

// Moves the timers whose clock value is reached (what `Due` asks of a timed wait) out of the queue.
void CoroutineScheduler::TakeDueTimers(TimerQueue& queue, double now) {
    constexpr int64_t kBuckets = TimerQueue::kBuckets;
    const int64_t nowKey = KeyOf(now);
    if (nowKey < queue.cursor) Refile(queue, nowKey);
    while (!queue.later.empty() && now >= queue.later.front().until - 1e-9) {
        std::pop_heap(queue.later.begin(), queue.later.end(), Sooner{});
        TakeTimer(queue.later.back());
        queue.later.pop_back();
        --queue.size;
    }
    // The buckets the clock has passed, whole.
    const int64_t passedEnd = std::min(nowKey, queue.cursor + kBuckets);
    for (int64_t key = queue.cursor; key < passedEnd; ++key) {
        std::vector<Timer>& bucket = queue.ring[key % kBuckets];
        for (const Timer& t : bucket) TakeTimer(t);
        queue.size -= bucket.size();
        bucket.clear();
    }
    queue.cursor = std::max(queue.cursor, nowKey);
    // The clock's own bucket, entry by entry.
    if (nowKey < queue.cursor + kBuckets) {
        std::vector<Timer>& bucket = queue.ring[nowKey % kBuckets];
        const size_t before = bucket.size();
        std::erase_if(bucket, [&](const Timer& t) {
            if (now < t.until - 1e-9) return false;
            TakeTimer(t);
            return true;
        });
        queue.size -= before - bucket.size();
    }
    // What the ring reaches now comes in from beyond it.
    while (!queue.later.empty() && KeyOf(queue.later.front().until - 1e-9) < queue.cursor + kBuckets) {
        std::pop_heap(queue.later.begin(), queue.later.end(), Sooner{});
        Timer t = queue.later.back();
        queue.later.pop_back();
        --queue.size;
        File(queue, t);
    }
}

// The timed waits that are over this frame, in start order.
void CoroutineScheduler::TakeDueTimers() {
    dueTimers_.clear();
    // Held timers reached their clock value before their first frame: both checks again (a new scene
    // restarts the clocks).
    std::swap(held_, heldTimers_);
    heldTimers_.clear();
    for (const Timer& t : held_) {
        if (!Current(t)) continue;
        const bool real = t.routine->filed == Filed::RealTimer;
        double now = real ? Time::RealNow() : Time::Now();
        if (now < t.until - 1e-9)
            PushTimer(real ? realTimers_ : scaledTimers_, t);
        else
            (Time::Frame() >= t.frame ? dueTimers_ : heldTimers_).push_back(t);
    }
    TakeDueTimers(scaledTimers_, Time::Now());
    TakeDueTimers(realTimers_, Time::RealNow());
    std::sort(dueTimers_.begin(), dueTimers_.end(), [](const Timer& a, const Timer& b) { return a.id < b.id; });
}

void CoroutineScheduler::ResumeFrameWaits() {
    WaitList& list = frameWaits_;
    Merge(list);
    TakeDueTimers();
    walkingFrame_ = true;
    cursor_ = 0;
    limit_ = nextId_;
    lateJoiners_.clear();
    constexpr uint64_t kNone = ~uint64_t{0};
    constexpr size_t kFetchAhead = 3;  // records and sequence frames are scattered: overlap their misses
    constexpr size_t kListAhead = 8;   // an entry is a line: keep the list itself streaming
    const size_t count = list.items.size();
    for (size_t i = 0, k = 0;;) {
        while (i < count && !list.items[i].routine) ++i;
        const uint64_t fromList = i < count ? list.items[i].id : kNone;
        const uint64_t fromTimers = k < dueTimers_.size() ? dueTimers_[k].id : kNone;
        if (!lateJoiners_.empty() && lateJoiners_.front().first < std::min(fromList, fromTimers)) {
            auto [id, r] = lateJoiners_.front();
            std::pop_heap(lateJoiners_.begin(), lateJoiners_.end(), std::greater<>{});
            lateJoiners_.pop_back();
            if (r->id != id || r->filed != Filed::FrameJoining || id <= cursor_) continue;
            cursor_ = id;
            if (r->executing || r->cancelled || !Ready(*r, false)) continue;
            Unfile(r);
            ClearWait(r->handle.promise());
            Run(r);
            continue;
        }
        if (fromTimers < fromList) {
            if (k + kFetchAhead < dueTimers_.size()) Fetch(dueTimers_[k + kFetchAhead].routine, dueTimers_[k + kFetchAhead].state);
            const Timer t = dueTimers_[k++];
            cursor_ = t.id;
            if (!Current(t)) continue;  // stopped since the phase began
            t.routine->filed = Filed::Nowhere;
            ClearWait(t.routine->handle.promise());
            Run(t.routine);
            continue;
        }
        if (fromList == kNone) break;
        if (i + kFetchAhead < count) Fetch(list.items[i + kFetchAhead].routine, list.items[i + kFetchAhead].state);
        if (i + kListAhead < count) Prefetch(&list.items[i + kListAhead]);
        Waiting& w = list.items[i++];
        cursor_ = w.id;
        if (!Due(w)) continue;
        Routine* r = w.routine;
        w.routine = nullptr;  // resumed: back in this entry if it waits in this list again
        ++list.holes;
        r->filed = Filed::Nowhere;
        ClearWait(r->handle.promise());
        Run(r, &list, &w);
    }
    dueTimers_.clear();
    walkingFrame_ = false;
}

void CoroutineScheduler::ResumeEndOfFrame() {
    WaitList& list = endWaits_;
    Merge(list);
    inEndOfFrame_ = true;
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Waiting& w = list.items[i];
        if (!w.routine || Time::Frame() < w.frame) continue;
        Routine* r = w.routine;
        w.routine = nullptr;
        ++list.holes;
        r->filed = Filed::Nowhere;
        ClearWait(r->handle.promise());
        Run(r, &list, &w);
    }
    inEndOfFrame_ = false;
}

// ---- Task and wait objects ----

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence ended by an unknown exception");
    }
}

bool Task::Awaiter::await_suspend(Handle parent) {
    CoroutineScheduler* s = CoroutineScheduler::Current();
    if (!s) {
        // Not under a scheduler (a plain unit test driving a Task by hand): run the child to its end inline.
        while (!child.done()) child.resume();
        child.destroy();
        return false;
    }
    return s->StartNested(parent, child);
}

void WaitFrames::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::Frames, Time::Frame() + std::max(1, count), 0, 0, nullptr};
}

void WaitSeconds::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::ScaledTime, Time::Frame() + 1, Time::Now() + seconds, 0, nullptr};
}

void WaitRealSeconds::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::RealTime, Time::Frame() + 1, Time::RealNow() + seconds, 0, nullptr};
}

void WaitUntil::await_suspend(Task::Handle h) {
    h.promise().condition = std::make_unique<std::function<bool()>>(std::move(condition));
    h.promise().wait = WaitState{WaitState::Kind::Until, Time::Frame() + 1, 0, 0, nullptr};
}

void WaitEndOfFrame::await_suspend(Task::Handle h) const {
    CoroutineScheduler* s = CoroutineScheduler::Current();
    int64_t frame = Time::Frame() + ((s && s->InEndOfFramePhase()) ? 1 : 0);
    h.promise().wait = WaitState{WaitState::Kind::EndOfFrame, frame, 0, 0, nullptr};
}

WaitFor::WaitFor(const Coroutine& other)
    : routine(other.IsRunning() ? other.Id() : 0), target(other.IsRunning() ? other.Routine() : nullptr) {}

bool WaitFor::await_ready() const noexcept {
    CoroutineScheduler* s = CoroutineScheduler::Current();
    return routine == 0 || !s || !s->IsRunning(s->Resolve(target, routine), routine);
}

void WaitFor::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::Routine, 0, 0, routine, target};
}

bool Coroutine::IsRunning() const {
    return scheduler_ && scheduler_->IsRunning(scheduler_->Resolve(routine_, id_), id_);
}

void Coroutine::Stop() {
    if (scheduler_) scheduler_->Stop(scheduler_->Resolve(routine_, id_), id_);
}

}  // namespace engine
