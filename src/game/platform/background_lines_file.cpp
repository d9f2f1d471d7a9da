/*
 * Moves lines from callers to one writer thread through two buffers: Append fills one under the
 * mutex, WriteLoop swaps it out and writes it unlocked, so appending goes on during disk work.
 * Running counts of lines appended and done tell Flush when its lines are through.
 */
#include "game/platform/background_lines_file.hpp"

namespace pluxo {

BackgroundLinesFile::BackgroundLinesFile(std::filesystem::path path) : _file(std::move(path)) {
  _waiting.reserve(BufferBytes);
  _writing.reserve(BufferBytes);
}

BackgroundLinesFile::~BackgroundLinesFile() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  if (_writer.joinable()) _writer.join();
}

bool BackgroundLinesFile::Append(std::string_view line) {
  bool wake = false, failed = false;
  {
    std::lock_guard lock(_mutex);
    if (!_writer.joinable()) _writer = std::thread([this] { WriteLoop(); });
    _waiting.append(line);
    _waiting.push_back('\n');
    ++_appended;
    failed = _lastWriteFailed;
    // Only an idle writer needs waking: one that is gathering takes this line with the rest.
    wake = _idle;
    _idle = false;
  }
  if (wake) _wake.notify_one();
  return !failed;
}

void BackgroundLinesFile::Flush() {
  std::unique_lock lock(_mutex);
  if (!_writer.joinable()) return;
  // Fixed at entry, so lines other threads append later do not prolong the wait. A failed write
  // advances _done too and still releases the caller.
  const uint64_t target = _appended;
  ++_flushing;
  _wake.notify_one();
  _written.wait(lock, [&] { return _done >= target; });
  --_flushing;
}

void BackgroundLinesFile::WriteLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _idle = _waiting.empty();
    _wake.wait(lock, [&] { return !_waiting.empty() || _stopping; });
    _idle = false;
    if (_waiting.empty()) return;  // stopping, and everything is written
    _writing.swap(_waiting);
    // Read under the same lock as the swap: with 5 lines appended by now and 2 more during the
    // write, _done becomes 5, not 7.
    const uint64_t batchEnd = _appended;
    lock.unlock();
    // The batch's last newline is the one JsonLinesFile adds.
    const bool ok = _file.AppendText(std::string_view(_writing).substr(0, _writing.size() - 1));
    _writing.clear();
    lock.lock();
    _lastWriteFailed = !ok;
    _done = batchEnd;
    _written.notify_all();
    _wake.wait_for(lock, GatherTime, [&] { return _stopping || _flushing > 0; });
  }
}

}  // namespace pluxo
