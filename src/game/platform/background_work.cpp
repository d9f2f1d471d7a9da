#include "game/platform/background_work.hpp"

#include <atomic>
#include <utility>

#include "game/platform/main_thread_handover.hpp"

namespace pluxo {

namespace {

// A page that is not cross-origin isolated has no threads, and hosting rarely sends the headers
// that would isolate it: on the web, background work runs on the main loop.
#ifdef __EMSCRIPTEN__
constexpr bool PlatformHasThreads = false;
#else
constexpr bool PlatformHasThreads = true;
#endif

std::atomic<BackgroundWork::Mode>& SelectedMode() {
  static std::atomic<BackgroundWork::Mode> mode{PlatformHasThreads ? BackgroundWork::Mode::WorkerThread
                                                                   : BackgroundWork::Mode::MainLoop};
  return mode;
}

}  // namespace

BackgroundWork::Mode BackgroundWork::DefaultMode() { return SelectedMode().load(); }

void BackgroundWork::SetDefaultMode(Mode mode) {
  if (PlatformHasThreads) SelectedMode() = mode;
}

BackgroundWork::BackgroundWork(Mode mode) : _mode(PlatformHasThreads ? mode : Mode::MainLoop) {}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _queue.clear();
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

void BackgroundWork::RunAt(Clock::time_point due, Work work) {
  if (_mode == Mode::MainLoop) {
    MainThreadHandover::PostAt(due, [alive = std::weak_ptr<char>(_alive), work = std::move(work)] {
      if (!alive.expired()) work();
    });
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _queue.emplace(due, std::move(work));  // after any work due at the same time
    if (!_worker.joinable()) _worker = std::thread([this] { RunWorker(); });
  }
  _wake.notify_one();
}

void BackgroundWork::RunWorker() {
  std::unique_lock lock(_mutex);
  while (!_stopping) {
    if (_queue.empty()) {
      _wake.wait(lock);
      continue;
    }
    const auto next = _queue.begin();
    // A copy: the wait reads it again after waking, when the queue may have dropped its entry.
    const Clock::time_point due = next->first;
    if (Clock::now() < due) {
      _wake.wait_until(lock, due);
      continue;
    }
    Work work = std::move(next->second);
    _queue.erase(next);
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace pluxo
