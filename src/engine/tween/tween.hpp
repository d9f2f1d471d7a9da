#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

class TweenManager;
struct TweenRecord;

// How a looping tween starts its next cycle.
enum class LoopType : uint8_t {
  Restart,      // jump back to the start value
  Yoyo,         // play backwards, then forwards again
  Incremental,  // continue from the end value by the same change
};

// Handle to a tween or a sequence owned by a TweenManager. Cheap to copy. Every call on a
// handle whose tween has ended (completed, killed, or its manager gone) does nothing, and the
// queries answer as for a tween that is not playing. Setters return the handle for chaining.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Ease along a custom curve (progress 0..1 maps to the curve's time 0..last key).
  Tween& SetEase(AnimationCurve curve);
  // Seconds before the first cycle starts; the delay is not repeated by loops.
  Tween& SetDelay(float seconds);
  // `loops` cycles in all; -1 loops forever. 0 is taken as 1. Sequences take Incremental as Restart.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Counted in real time: the tween ignores the time scale.
  Tween& SetRealTime(bool realTime = true);
  Tween& SetTarget(TweenTarget target);
  // Called after every frame in which the tween moved its value.
  Tween& OnUpdate(std::function<void()> callback);
  // Called once when the last cycle ends (never for endless loops, never on a plain Kill).
  Tween& OnComplete(std::function<void()> callback);

  Tween& Play();
  Tween& Pause();
  // Stops and frees the tween; with `complete` it first jumps to its end (and runs OnComplete).
  // Safe from inside any tween callback, including the tween's own.
  void Kill(bool complete = false);

  // The tween exists (not killed, not completed).
  bool IsActive() const;
  bool IsPlaying() const;
  // The tween ran to its end. Stays readable after the tween is freed, until its slot is reused
  // by a much later tween.
  bool IsComplete() const;
  // Seconds played after the delay: all cycles with `includeLoops`, else within the current cycle.
  float Elapsed(bool includeLoops = true) const;
  // Length of one cycle, or of all of them (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  const TweenTarget* target() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return _slot == o._slot && _id == o._id && _owner == o._owner; }

 protected:
  friend class TweenManager;
  Tween(TweenManager* owner, std::weak_ptr<const void> life, uint32_t slot, uint64_t id)
      : _owner(owner), _life(std::move(life)), _slot(slot), _id(id) {}
  TweenRecord* Get() const;

  TweenManager* _owner = nullptr;
  std::weak_ptr<const void> _life;
  uint32_t _slot = 0;
  uint64_t _id = 0;
};

// A tween made of tweens placed on one timeline. Tweens put into a sequence belong to it:
// they must be fresh (not yet started, in no other sequence) and run on the sequence's clock.
// Killing a tween by a target that a member animates kills the whole sequence.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the timeline.
  Sequence& Append(Tween tween);
  // At the start time of the last appended or inserted tween.
  Sequence& Join(Tween tween);
  // At `seconds` from the start of the sequence.
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  friend class TweenManager;
  explicit Sequence(Tween t) : Tween(std::move(t)) {}
};

}  // namespace engine
