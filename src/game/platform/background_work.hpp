#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace pluxo {

// Work an SDK does away from the frame. Where the platform has threads it runs on a worker
// thread of the runner's own; where it has none (a web page) it is handed to the main loop and
// runs at the end of a frame, through MainThreadHandover. Either way each piece runs once, in
// order of its due time (then of posting), and what it hands to the game goes through the
// hand-over as before. Dropping the runner drops the work not yet begun and waits for the piece
// under way.
class BackgroundWork {
 public:
  using Clock = std::chrono::steady_clock;
  using Work = std::function<void()>;

  enum class Mode { WorkerThread, MainLoop };

  // How runners made from now on work: on a worker thread natively, on the main loop on the web.
  static Mode DefaultMode();
  // Selects how runners made from now on work; tests select the main loop to run the web's
  // path natively. A platform without threads keeps the main loop.
  static void SetDefaultMode(Mode mode);

  explicit BackgroundWork(Mode mode = DefaultMode());
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  Mode mode() const { return _mode; }
  void Run(Work work) { RunAt(Clock::now(), std::move(work)); }
  // Runs `work` once `due` has come.
  void RunAt(Clock::time_point due, Work work);

 private:
  void RunWorker();

  const Mode _mode;
  // Main loop: work handed over holds this weakly, so it is dropped with the runner.
  std::shared_ptr<char> _alive = std::make_shared<char>();

  // Worker thread.
  std::mutex _mutex;
  std::condition_variable _wake;
  std::multimap<Clock::time_point, Work> _queue;  // guarded by _mutex
  bool _stopping = false;                         // guarded by _mutex
  std::thread _worker;
};

}  // namespace pluxo
