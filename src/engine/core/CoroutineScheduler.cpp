#include "engine/core/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
thread_local CoroutineScheduler* t_current = nullptr;
}

CoroutineScheduler* CoroutineScheduler::Current() { return t_current; }

CoroutineScheduler::CoroutineScheduler() = default;

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& [id, r] : byId_)
        if (r->handle) r->handle.destroy();
}

CoroutineScheduler::Routine* CoroutineScheduler::Add(Component* owner, Task::Handle handle, uint64_t parent) {
    auto routine = std::make_unique<Routine>();
    routine->id = nextId_++;
    routine->handle = handle;
    routine->owner = owner;
    routine->parent = parent;
    handle.promise().id = routine->id;
    Routine* r = routine.get();
    byId_.emplace(r->id, std::move(routine));
    byOwner_[owner].push_back(r->id);
    order_.push_back(r->id);
    return r;
}

Coroutine CoroutineScheduler::Start(Component* owner, Task task) {
    Task::Handle handle = task.Release();
    if (!handle) return {};
    Routine* r = Add(owner, handle, 0);
    uint64_t id = r->id;
    Run(r);
    return Coroutine{this, id};
}

bool CoroutineScheduler::StartNested(Task::Handle parent, Task::Handle child) {
    auto it = byId_.find(parent.promise().id);
    Component* owner = it != byId_.end() ? it->second->owner : nullptr;
    Routine* r = Add(owner, child, parent.promise().id);
    uint64_t childId = r->id;
    parent.promise().child = childId;
    Run(r);
    if (!IsRunning(childId)) {
        parent.promise().child = 0;
        return false;  // ended without waiting: the parent goes straight on
    }
    parent.promise().wait = WaitState{WaitState::Kind::Routine, 0, 0, {}, childId};
    return true;
}

void CoroutineScheduler::Run(Routine* r) {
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
    } else if (const WaitState& wait = r->handle.promise().wait; wait.kind == WaitState::Kind::Routine) {
        waiters_[wait.routine].push_back(r->id);
    }
}

void CoroutineScheduler::Finish(Routine* r) {
    uint64_t id = r->id;
    std::vector<uint64_t> ids;
    if (auto waiting = waiters_.find(id); waiting != waiters_.end()) ids = std::move(waiting->second);
    Remove(r);
    // Wake whoever waits for this sequence, in the order they began to wait.
    for (uint64_t waiterId : ids) {
        auto it = byId_.find(waiterId);
        if (it == byId_.end()) continue;
        Routine* w = it->second.get();
        if (w->executing || w->cancelled) continue;
        WaitState& wait = w->handle.promise().wait;
        if (wait.kind == WaitState::Kind::Routine && wait.routine == id) {
            wait = WaitState{};
            w->handle.promise().child = 0;
            Run(w);
        }
    }
}

void CoroutineScheduler::Remove(Routine* r) {
    if (r->executing) {
        r->cancelled = true;
        return;
    }
    uint64_t id = r->id;
    uint64_t child = r->handle ? r->handle.promise().child : 0;
    if (r->handle) r->handle.destroy();
    r->handle = {};
    auto owned = byOwner_.find(r->owner);
    if (owned != byOwner_.end()) {
        std::erase(owned->second, id);
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    byId_.erase(id);  // frees r
    waiters_.erase(id);
    needsCompact_ = true;
    if (child) Stop(child);  // a nested sequence ends with its parent
}

void CoroutineScheduler::Stop(uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    Routine* r = it->second.get();
    uint64_t parent = r->parent;
    Remove(r);
    // A parent waiting on a stopped nested sequence would wait forever: it goes on as if it had ended.
    if (parent && !IsRunning(id)) {
        auto p = byId_.find(parent);
        if (p != byId_.end() && !p->second->executing && !p->second->cancelled) {
            WaitState& wait = p->second->handle.promise().wait;
            if (wait.kind == WaitState::Kind::Routine && wait.routine == id) wait = WaitState{};
        }
    }
}

void CoroutineScheduler::StopAll(Component* owner) {
    auto owned = byOwner_.find(owner);
    if (owned == byOwner_.end()) return;
    std::vector<uint64_t> ids = owned->second;
    for (uint64_t id : ids) {
        auto it = byId_.find(id);
        if (it != byId_.end()) it->second->cancelled = true;
    }
    for (uint64_t id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        Routine* r = it->second.get();
        if (r->executing) continue;  // destroyed when it next suspends
        r->cancelled = false;
        Remove(r);
    }
}

bool CoroutineScheduler::IsRunning(uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->cancelled;
}

bool CoroutineScheduler::Ready(const Routine& r, bool endOfFramePhase) const {
    const WaitState& w = r.handle.promise().wait;
    using K = WaitState::Kind;
    switch (w.kind) {
        case K::None: return !endOfFramePhase;
        case K::Frames: return !endOfFramePhase && Time::Frame() >= w.frame;
        case K::ScaledTime: return !endOfFramePhase && Time::Frame() >= w.frame && Time::Now() >= w.until - 1e-9;
        case K::RealTime: return !endOfFramePhase && Time::Frame() >= w.frame && Time::RealNow() >= w.until - 1e-9;
        case K::Until: return !endOfFramePhase && Time::Frame() >= w.frame && w.condition && w.condition();
        case K::EndOfFrame: return endOfFramePhase && Time::Frame() >= w.frame;
        case K::Routine: return !endOfFramePhase && !IsRunning(w.routine);
    }
    return false;
}

void CoroutineScheduler::ResumeFrameWaits() {
    size_t n = order_.size();
    for (size_t i = 0; i < n && i < order_.size(); ++i) {
        auto it = byId_.find(order_[i]);
        if (it == byId_.end()) continue;
        Routine* r = it->second.get();
        if (r->executing || r->cancelled || !Ready(*r, false)) continue;
        r->handle.promise().wait = WaitState{};
        Run(r);
    }
    Compact();
}

void CoroutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    size_t n = order_.size();
    for (size_t i = 0; i < n && i < order_.size(); ++i) {
        auto it = byId_.find(order_[i]);
        if (it == byId_.end()) continue;
        Routine* r = it->second.get();
        if (r->executing || r->cancelled || !Ready(*r, true)) continue;
        r->handle.promise().wait = WaitState{};
        Run(r);
    }
    inEndOfFrame_ = false;
    Compact();
}

void CoroutineScheduler::Compact() {
    if (!needsCompact_) return;
    std::erase_if(order_, [this](uint64_t id) { return !byId_.contains(id); });
    needsCompact_ = false;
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
    h.promise().wait = WaitState{WaitState::Kind::Frames, Time::Frame() + std::max(1, count), 0, {}, 0};
}

void WaitSeconds::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::ScaledTime, Time::Frame() + 1, Time::Now() + seconds, {}, 0};
}

void WaitRealSeconds::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::RealTime, Time::Frame() + 1, Time::RealNow() + seconds, {}, 0};
}

void WaitUntil::await_suspend(Task::Handle h) {
    h.promise().wait = WaitState{WaitState::Kind::Until, Time::Frame() + 1, 0, std::move(condition), 0};
}

void WaitEndOfFrame::await_suspend(Task::Handle h) const {
    CoroutineScheduler* s = CoroutineScheduler::Current();
    int64_t frame = Time::Frame() + ((s && s->InEndOfFramePhase()) ? 1 : 0);
    h.promise().wait = WaitState{WaitState::Kind::EndOfFrame, frame, 0, {}, 0};
}

WaitFor::WaitFor(const Coroutine& other) : routine(other.IsRunning() ? other.Id() : 0) {}

bool WaitFor::await_ready() const noexcept {
    CoroutineScheduler* s = CoroutineScheduler::Current();
    return routine == 0 || !s || !s->IsRunning(routine);
}

void WaitFor::await_suspend(Task::Handle h) const {
    h.promise().wait = WaitState{WaitState::Kind::Routine, 0, 0, {}, routine};
}

bool Coroutine::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }

void Coroutine::Stop() {
    if (scheduler_) scheduler_->Stop(id_);
}

}  // namespace engine
