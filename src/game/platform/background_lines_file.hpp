#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "game/platform/json_lines_file.hpp"

namespace pluxo {

// A JsonLinesFile written from a thread of its own, for lines that come during play: Append
// only copies the line into a buffer (no allocation while the lines waiting fit in it), and the
// writer thread, started by the first line, writes and flushes what has come meanwhile, so the
// frame never waits on the disk and a reader still sees each line moments later. After a batch
// the writer gathers lines for a while before the next, so a line every frame wakes it only
// now and then. Lines keep their order; those still waiting are written when the file is
// destroyed. A failing file logs as JsonLinesFile does, from the writer thread.
class BackgroundLinesFile {
 public:
  // Room for the lines of a burst of calls, kept from batch to batch.
  static constexpr size_t BufferBytes = 16 * 1024;
  // How long the writer gathers lines after writing a batch.
  static constexpr std::chrono::milliseconds GatherTime{50};

  explicit BackgroundLinesFile(std::filesystem::path path);
  ~BackgroundLinesFile();
  BackgroundLinesFile(const BackgroundLinesFile&) = delete;
  BackgroundLinesFile& operator=(const BackgroundLinesFile&) = delete;

  // Queues one line; false when the last batch written failed (this line is queued all the same).
  bool Append(std::string_view line);
  // Returns once every line appended before the call has been written (or dropped by a failure).
  void Flush();
  const std::filesystem::path& path() const { return _file.path(); }

 private:
  void WriteLoop();

  JsonLinesFile _file;
  std::mutex _mutex;
  std::condition_variable _wake;     // lines to write while idle, a flush, or the end
  std::condition_variable _written;  // a batch was written
  std::string _waiting;              // lines not yet taken by the writer, each ending in '\n'
  std::string _writing;              // the batch being written, swapped with _waiting
  uint64_t _appended = 0;            // lines appended, and lines written or dropped
  uint64_t _done = 0;
  int _flushing = 0;   // callers waiting in Flush
  bool _idle = false;  // the writer waits for a line, with nothing to write
  bool _lastWriteFailed = false;
  bool _stopping = false;
  std::thread _writer;  // started by the first line
};

}  // namespace pluxo
