/*
 * Recycles coroutine frame memory through one process-wide store that groups freed blocks by exact
 * size. Allocation takes the block freed last in the matching bin and falls back to the global
 * operator new, while freeing puts the block back. One mutex guards both paths.
 */
#include "engine/tasks/task_frame_store.hpp"

#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepFreedFrames = false;
#elif defined(__has_feature)
constexpr bool KeepFreedFrames = !__has_feature(address_sanitizer);
#else
constexpr bool KeepFreedFrames = true;
#endif

struct FrameStore {
  struct Bin {
    std::size_t size;
    std::vector<void*> frames;
  };
  std::mutex mutex;
  std::vector<Bin> bins;  // few: one per coroutine function that has run

  Bin& BinOf(std::size_t size) {
    for (Bin& bin : bins)
      if (bin.size == size) return bin;
    // Growing the vector can move the other bins, so a returned reference holds only until the
    // next BinOf call.
    return bins.emplace_back(Bin{size, {}});
  }
};

// Never destroyed: tasks may end during static destruction.
FrameStore& Store() {
  static FrameStore* store = new FrameStore;
  return *store;
}

}  // namespace

void* AllocateTaskFrame(std::size_t size) {
  if (KeepFreedFrames) {
    FrameStore& store = Store();
    std::lock_guard lock(store.mutex);
    std::vector<void*>& frames = store.BinOf(size).frames;
    if (!frames.empty()) {
      void* frame = frames.back();
      frames.pop_back();
      return frame;
    }
  }
  return ::operator new(size);
}

void FreeTaskFrame(void* frame, std::size_t size) noexcept {
  if (KeepFreedFrames) {
    FrameStore& store = Store();
    std::lock_guard lock(store.mutex);
    // Adding a bin or a list entry can itself allocate, and an exception leaving this noexcept
    // function would end the program.
    try {
      store.BinOf(size).frames.push_back(frame);
      return;
    } catch (const std::bad_alloc&) {
      // No room to keep it: let it go.
    }
  }
  ::operator delete(frame);
}

}  // namespace engine
