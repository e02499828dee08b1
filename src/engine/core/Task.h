#pragma once
// The coroutine type of timed sequences. A member function of a component returns Task and uses
// co_await on the wait objects below; the owning component starts it with StartCoroutine.
//
//   Task Cat::PushEffect(Vec3 from) {
//       while (Far()) { Step(); co_await NextFrame(); }
//       isPlayingPushEffect = false;
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Coroutine;
struct ScheduledRoutine;

// What a suspended timed sequence is waiting for. Every wait but a condition fits in these few bytes,
// which sit at the head of the sequence's frame, next to what resuming it reads anyway.
struct WaitState {
    enum class Kind : uint8_t { None, Frames, ScaledTime, RealTime, Until, EndOfFrame, Routine };
    Kind kind = Kind::None;
    int64_t frame = 0;        // Frames / EndOfFrame: first frame on which it may resume
    double until = 0;         // ScaledTime / RealTime: clock value to reach
    uint64_t routine = 0;     // Routine: id of the sequence waited for
    ScheduledRoutine* target = nullptr;  // Routine: its record, when known
};

class Task {
public:
    struct promise_type {
        WaitState wait;
        uint64_t id = 0;        // set by the scheduler
        ScheduledRoutine* routine = nullptr;
        uint64_t child = 0;     // a nested sequence started by co_await Task
        ScheduledRoutine* childRoutine = nullptr;
        std::unique_ptr<std::function<bool()>> condition;  // Until: kept apart, the other waits never touch it
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await on a Task runs it as a nested sequence of the same owner and resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Wait objects. Each resumes the sequence in the coroutine phase of a later frame (end-of-frame waits in
// the end-of-frame phase).
struct WaitFrames {
    int count = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames{1}; }

struct WaitSeconds {  // seconds of scaled time
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {  // seconds of real time, unaffected by the time scale
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until another running sequence has ended (or was stopped).
struct WaitFor {
    uint64_t routine = 0;
    ScheduledRoutine* target = nullptr;
    explicit WaitFor(const Coroutine& other);
    bool await_ready() const noexcept;
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
