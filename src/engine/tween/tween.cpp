/*
 * Carries out calls on a tween handle by editing the record that the manager keeps for it. Get
 * turns the handle's slot, id and life token into a live record or null; on null the setters do
 * nothing and the queries give neutral answers. Changes to a member's delay or loops go on to
 * RecomputeSequence, so its sequence's length stays in step. A sequence lays out its timeline on
 * the same kind of record, until playback has started.
 */
#include "engine/tween/tween.hpp"

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

// The life token is tested before `_owner` is touched, since that pointer dangles once the manager
// is gone. Find then compares ids, so a slot reused by another tween doesn't answer to this
// handle.
TweenRecord* Tween::Get() const {
  if (!_owner || _life.expired()) return nullptr;
  TweenRecord* r = _owner->Find(_slot, _id);
  return r && !r->killed ? r : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Get()) {
    r->ease = ease;
    // EasedProgress prefers a curve to the named ease, so a leftover curve would hide the new
    // choice.
    r->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  TweenRecord* r = Get();
  if (!r) return *this;
  if (curve.empty()) {
    Log::Warning("Tween: an ease curve without keys is ignored");
    return *this;
  }
  r->curve = std::make_shared<const AnimationCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Get();
  if (!r) return *this;
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warning("Tween: invalid delay " + std::to_string(seconds) + ", using 0");
    seconds = 0;
  }
  r->delay = seconds;
  // The delay counts towards a member's length: one placed at 1 s and lasting 2 s ends at 3.5
  // instead of 3 after a delay of 0.5, so the sequence may have to grow.
  if (r->parent != TweenRecord::NoParent) _owner->RecomputeSequence(r->parent);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenRecord* r = Get();
  if (!r) return *this;
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  // An endless member would give its sequence an infinite length, and nothing appended after it
  // could be reached.
  if (loops < 0 && r->parent != TweenRecord::NoParent) {
    Log::Warning("Tween: a tween looping forever plays once inside a sequence");
    loops = 1;
  }
  r->loops = loops;
  r->loopType = type;
  if (r->parent != TweenRecord::NoParent) _owner->RecomputeSequence(r->parent);
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenRecord* r = Get()) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
  if (TweenRecord* r = Get()) r->target = std::move(target);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::Play() {
  if (TweenRecord* r = Get()) r->playing = true;
  return *this;
}

Tween& Tween::Pause() {
  if (TweenRecord* r = Get()) r->playing = false;
  return *this;
}

void Tween::Kill(bool complete) {
  TweenRecord* r = Get();
  if (!r) return;
  if (r->parent != TweenRecord::NoParent) {
    Log::Warning("Tween: a tween inside a sequence ends with its sequence");
    return;
  }
  _owner->KillSlot(_slot, complete);
  // Outside an update pass the slot is freed at once. During a pass `_active` is being walked, so
  // Advance does the freeing at its end.
  if (_owner->_updating == 0) _owner->FlushKilled();
}

bool Tween::IsActive() const { return Get() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenRecord* r = Get();
  if (!r || r->complete || !r->playing) return false;
  if (r->parent != TweenRecord::NoParent) return _owner->_slots[r->parent].record->playing;
  return true;
}

// Find is used instead of Get because a record marked killed but not yet released can still tell
// how it ended; after release the slot's stored result answers.
bool Tween::IsComplete() const {
  if (!_owner || _life.expired()) return false;
  if (const TweenRecord* r = _owner->Find(_slot, _id)) return r->complete;
  return _owner->WasCompleted(_slot, _id);
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenRecord* r = Get();
  if (!r) return 0.0f;
  if (r->isSequence) {
    double cycle = r->cycleElapsed;
    return static_cast<float>(includeLoops ? r->cycle * r->duration + cycle : cycle);
  }
  double local = std::max(0.0, r->position - r->delay);
  if (includeLoops || r->duration <= 0) return static_cast<float>(local);
  double within = std::fmod(local, r->duration);
  // An exact multiple is the end of a cycle, not the start of the next: with duration 2 and 4 s
  // played, fmod gives 0 and 2 is returned.
  if (within == 0 && local > 0) within = r->duration;
  return static_cast<float>(within);
}

float Tween::Duration(bool includeLoops) const {
  const TweenRecord* r = Get();
  if (!r) return 0.0f;
  if (!includeLoops) return static_cast<float>(r->duration);
  if (r->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(r->duration * r->loops);
}

int Tween::CompletedLoops() const {
  const TweenRecord* r = Get();
  if (!r) return 0;
  if (r->isSequence) return r->cycle;
  if (r->duration <= 0) return r->started ? std::max(r->loops, 1) : 0;
  double local = std::max(0.0, r->position - r->delay);
  int cycles = static_cast<int>(std::floor(local / r->duration));
  return r->loops > 0 ? std::min(cycles, r->loops) : cycles;
}

const TweenTarget* Tween::target() const {
  const TweenRecord* r = Get();
  return r ? &r->target : nullptr;
}

// ---- Sequence.

Sequence& Sequence::Append(Tween tween) {
  if (TweenRecord* r = Get()) _owner->AddToSequence(*r, _slot, tween, r->duration);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenRecord* r = Get()) _owner->AddToSequence(*r, _slot, tween, r->lastItemStart);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (TweenRecord* r = Get()) _owner->AddToSequence(*r, _slot, tween, seconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* r = Get();
  if (!r) return *this;
  if (r->started) {
    Log::Warning("Tween: cannot add to a sequence that has started");
    return *this;
  }
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warning("Tween: invalid interval " + std::to_string(seconds) + ", using 0");
    seconds = 0;
  }
  // `intervalEnd` keeps the gap on record: with tweens ending at 2 and an interval of 1, a later
  // RecomputeSequence would otherwise cut the length from 3 back to 2.
  r->intervalEnd = r->duration + seconds;
  r->duration = r->intervalEnd;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  TweenRecord* r = Get();
  return r ? InsertCallback(static_cast<float>(r->duration), std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  TweenRecord* r = Get();
  if (!r) return *this;
  if (r->started) {
    Log::Warning("Tween: cannot add to a sequence that has started");
    return *this;
  }
  SequenceItem item;
  item.start = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
  item.isCallback = true;
  item.callback = std::move(callback);
  // upper_bound places the item after others with the same start, so equal times run in the order
  // they were added when playing forwards. The list stays sorted, which makes back() the latest
  // start.
  auto at = std::upper_bound(r->items.begin(), r->items.end(), item.start,
                             [](double s, const SequenceItem& i) { return s < i.start; });
  r->items.insert(at, std::move(item));
  r->duration = std::max(r->duration, r->items.back().start);
  return *this;
}

}  // namespace engine
