#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/tasks/task_frame_store.hpp"

namespace engine {

struct Time;
class TaskRunner;

// Which clock a task's "next frame" follows: frames, or physics steps.
enum class TaskSegment : uint8_t { Frame, PhysicsStep };

// What a suspended frame task waits for.
enum class TaskWait : uint8_t { None, Frame, GameSeconds, RealSeconds, EndOfFrame, PhysicsStep, Nested };

// A frame task: a C++20 coroutine that suspends at frame or time boundaries.
//
//   FrameTask Blink(Light& l) { for (;;) { l.Toggle(); co_await WaitSeconds(0.5f); } }
//
// A FrameTask value owns its coroutine until it is handed to a runner (Component::StartTask,
// TaskScheduler::Run) or awaited from another task, which then runs it nested.
class [[nodiscard]] FrameTask {
 public:
  struct promise_type {
    TaskWait wait = TaskWait::None;
    double until = 0;             // deadline of a time wait
    uint64_t frame = 0;           // frame or physics-step count when the wait began
    const Time* clock = nullptr;  // the running scene's clocks
    TaskSegment segment = TaskSegment::Frame;
    promise_type* nested = nullptr;        // the task this one awaits
    std::coroutine_handle<> continuation;  // the task that awaits this one
    bool failed = false;

    static void* operator new(std::size_t size) { return AllocateTaskFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeTaskFrame(frame, size); }

    FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Innermost task of the chain that starts here.
    promise_type& Innermost() {
      promise_type* p = this;
      while (p->nested) p = p->nested;
      return *p;
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  explicit FrameTask(Handle h) : _h(h) {}
  FrameTask(FrameTask&& o) noexcept : _h(std::exchange(o._h, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }
  bool done() const { return !_h || _h.done(); }
  Handle Release() { return std::exchange(_h, {}); }
  Handle handle() const { return _h; }

  // Awaiting a task runs it nested: it starts at once and the awaiting task goes on when it ends.
  struct NestedAwaiter;
  NestedAwaiter operator co_await() &&;

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

struct FrameTask::NestedAwaiter {
  FrameTask task;
  Handle parent{};
  bool await_ready() const { return task.done(); }
  bool await_suspend(Handle parentHandle);
  void await_resume();
};

inline FrameTask::NestedAwaiter FrameTask::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// Awaitables for frame tasks.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const;
  void await_resume() const noexcept {}
};

// Identifies a started task; stays safe to use after the task has ended.
struct TaskHandle {
  TaskRunner* runner = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return runner != nullptr; }
  bool operator==(const TaskHandle&) const = default;
};

}  // namespace engine
