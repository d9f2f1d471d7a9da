/*
 * Plays a scene's tweens and sequences out of a pool of reusable slots. Each frame Advance walks
 * the active list and calls Step, which moves a record's clock and then either writes a value
 * through its driver (GotoTweener) or plays a sequence's members and callbacks cycle by cycle
 * (MoveSequence). Finishing and killing both end in KillSlot, which only marks the record;
 * FlushKilled later takes it off the active list and Release puts its slot on the free ring.
 * During a pass that cleanup waits, because callbacks may create, kill or regroup tweens while the
 * list is being walked.
 */
#include "engine/tween/tween_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
namespace {

// As a full duration this leaves the clock unclamped in Step, and isfinite tells KillSlot that
// there is no end to jump to.
constexpr double kForever = std::numeric_limits<double>::infinity();
// A frame that crosses more cycle ends than this stops at the last one it reached.
constexpr int kMaxCyclesPerStep = 10000;

// NaN has to be caught here as well: every comparison with it is false, so a clock built on it
// would never count as finished.
float CheckedSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warning(std::string("Tween: invalid ") + what + " " + std::to_string(seconds) + ", using 0");
  return 0.0f;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("Tween: no current scene");
    return nullptr;
  }
  return Of(*scene);
}

// Callers must check for null; the Tweens helpers turn it into an empty handle, 0 or false.
TweenManager* TweenManager::Of(Scene& scene) {
  TweenManager* manager = scene.GetSystem<TweenManager>();
  if (!manager) Log::Error("Tween: the scene has no tween manager");
  return manager;
}

Tween TweenManager::Number(float from, float to, float seconds, std::function<void(float)> onValue,
                           TweenTarget target) {
  // The start is captured by value, so the getter gives `from` whenever the tween starts, even
  // after a long delay.
  return To<float>([from] { return from; }, std::move(onValue), to, seconds, std::move(target));
}

Tween TweenManager::Add(std::unique_ptr<TweenDriver> driver, float seconds, TweenTarget target) {
  const uint32_t slot = NewTween(seconds, std::move(target));
  // Without a driver the record still runs its clock and callbacks; GotoTweener just returns
  // early.
  if (driver) _slots[slot].record->driver.Adopt(std::move(driver));
  return Handle(slot);
}

uint32_t TweenManager::NewTween(float seconds, TweenTarget target) {
  uint32_t slot = Allocate();
  TweenRecord& r = *_slots[slot].record;
  // Ids start at 1 and are not reused, so 0 can mark a free record.
  r.id = _nextId++;
  r.duration = CheckedSeconds(seconds, "duration");
  r.target = std::move(target);
  _active.push_back(slot);
  return slot;
}

Sequence TweenManager::NewSequence(TweenTarget target) {
  uint32_t slot = Allocate();
  TweenRecord& r = *_slots[slot].record;
  r.id = _nextId++;
  r.isSequence = true;
  r.target = std::move(target);
  _active.push_back(slot);
  return Sequence(Handle(slot));
}

// The whole wait is the delay and the duration is 0. With 2 seconds and frames of 0.5, Step
// returns early until the fourth frame brings the position to 2, which is also the full duration,
// so the callback runs as onComplete.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, TweenTarget target) {
  Tween t = Add(nullptr, 0, std::move(target));
  t.SetDelay(seconds).OnComplete(std::move(callback));
  return t;
}

Tween TweenManager::Handle(uint32_t slot) { return Tween(this, _life, slot, _slots[slot].record->id); }

TweenRecord* TweenManager::Find(uint32_t slot, uint64_t id) {
  if (slot >= _slots.size()) return nullptr;
  TweenRecord* r = _slots[slot].record.get();
  // A free record has id 0, so without the second test a lookup with id 0 would find it.
  return r->id == id && id != 0 ? r : nullptr;
}

// Only the last tween that ended in the slot is remembered; once a later one has ended there, the
// answer for the earlier id is false.
bool TweenManager::WasCompleted(uint32_t slot, uint64_t id) const {
  return slot < _slots.size() && _slots[slot].endedId == id && _slots[slot].endedComplete;
}

uint32_t TweenManager::Allocate() {
  if (_freeCount > 0) {
    uint32_t slot = _freeRing[_freeHead];
    _freeHead = (_freeHead + 1) % _freeRing.size();
    --_freeCount;
    return slot;
  }
  // The ring is empty here, so it can grow without reordering.
  _slots.emplace_back();
  // The ring has one place per slot, so Release cannot overwrite a waiting entry even when every
  // slot is free.
  _freeRing.resize(_slots.size());
  _freeHead = 0;
  return static_cast<uint32_t>(_slots.size() - 1);
}

// Returns a record to its defaults for the next tween; a field added to TweenRecord must be reset
// here too, or its value leaks into that tween. The ended id and outcome are saved first, for
// WasCompleted.
void TweenManager::Release(uint32_t slot) {
  Slot& s = _slots[slot];
  TweenRecord& r = *s.record;
  s.endedId = r.id;
  s.endedComplete = r.complete;
  r.id = 0;
  r.isSequence = false;
  r.playing = true;
  r.started = false;
  r.complete = false;
  r.killed = false;
  r.realTime = false;
  r.ease = Ease::Unset;
  r.curve.reset();
  r.loopType = LoopType::Restart;
  r.loops = 1;
  r.delay = 0;
  r.duration = 0;
  r.position = 0;
  r.parent = TweenRecord::NoParent;
  r.target = TweenTarget();
  r.driver.Reset();
  r.onUpdate = nullptr;
  r.onComplete = nullptr;
  r.items.clear();
  r.lastItemStart = 0;
  r.intervalEnd = 0;
  r.innerTime = -1;
  r.cycleElapsed = 0;
  r.cycle = 0;
  r.innerForward = true;
  // The slot joins the ring only after the resets above: a destructor they run could create a
  // tween, which must not be given this record half cleared. With 4 places, head 3 and 2 waiting,
  // it goes to place (3 + 2) % 4 = 1.
  _freeRing[(_freeHead + _freeCount) % _freeRing.size()] = slot;
  ++_freeCount;
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
  TweenRecord& r = *_slots[slot].record;
  if (r.killed) return;
  // Completing means stepping over all the time that is left, so the last value is written and the
  // callbacks run. With delay 1, duration 2 and 3 loops the full length is 7; at position 2.5 the
  // step is 4.5. Endless tweens, sequence members and tweens whose target is gone are killed where
  // they stand.
  if (complete && !r.complete && r.parent == TweenRecord::NoParent && !r.target.IsGone()) {
    double full = FullDuration(r);
    if (std::isfinite(full)) {
      Step(slot, full - r.position);
      // Step normally ends in Complete, which has already killed the slot; marking it again would
      // release it twice.
      if (r.killed) return;
    }
  }
  r.killed = true;
  _killed.push_back(slot);
  // Members are not on the active list, so this is what gets their slots released. Their
  // onComplete does not run.
  for (const SequenceItem& item : r.items)
    if (!item.isCallback) KillSlot(item.slot, false);
}

void TweenManager::FlushKilled() {
  if (_killed.empty() && !_activeHasMembers) return;
  // This must come before the releases: Release clears both `killed` and `parent`, and the slot
  // would then stay on the list as if it were alive.
  std::erase_if(_active, [this](uint32_t slot) {
    const TweenRecord& r = *_slots[slot].record;
    return r.killed || r.parent != TweenRecord::NoParent;
  });
  _activeHasMembers = false;
  // Release may run destructors of captured state; take the list first.
  for (size_t i = 0; i < _killed.size(); ++i) Release(_killed[i]);
  _killed.clear();
}

bool TweenManager::TargetMatches(const TweenRecord& r, const TweenTarget& target) const {
  // An empty target matches nothing, so tweens created without a target are not killed together by
  // passing one.
  if (target.empty()) return false;
  if (r.target == target) return true;
  for (const SequenceItem& item : r.items)
    if (!item.isCallback && TargetMatches(*_slots[item.slot].record, target)) return true;
  return false;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) { return KillTopLevel(&target, complete); }

int TweenManager::KillAll(bool complete) { return KillTopLevel(nullptr, complete); }

int TweenManager::KillTopLevel(const TweenTarget* target, bool complete) {
  int killed = 0;
  // Walked by index with the size read again each time, since completing a tween runs callbacks
  // that may append to the list.
  for (size_t i = 0; i < _active.size(); ++i) {
    uint32_t slot = _active[i];
    const TweenRecord& r = *_slots[slot].record;
    if (r.killed || r.parent != TweenRecord::NoParent || (target && !TargetMatches(r, *target))) continue;
    KillSlot(slot, complete);
    ++killed;
  }
  if (_updating == 0) FlushKilled();
  return killed;
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
  for (uint32_t slot : _active) {
    const TweenRecord& r = *_slots[slot].record;
    // A paused tween does not count, though ActiveCount includes it.
    if (!r.killed && r.playing && r.parent == TweenRecord::NoParent && TargetMatches(r, target)) return true;
  }
  return false;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (uint32_t slot : _active) {
    const TweenRecord& r = *_slots[slot].record;
    // The list size would be too high during a pass, when killed tweens and new sequence members
    // are still on it.
    if (!r.killed && r.parent == TweenRecord::NoParent) ++n;
  }
  return n;
}

void TweenManager::OnUpdate(Scene& scene) { Advance(scene.time.deltaTime, scene.time.unscaledDeltaTime); }

void TweenManager::Advance(float gameSeconds, float realSeconds) {
  if (_updating > 0) {
    Log::Error("Tween: the tween manager cannot advance from inside a tween callback");
    return;
  }
  FlushKilled();
  ++_updating;
  // Tweens created by callbacks during this pass start moving on the next one.
  size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t slot = _active[i];
    // The record is held by pointer, so this reference survives `_slots` growing when a callback
    // creates a tween.
    TweenRecord& r = *_slots[slot].record;
    if (r.killed || !r.playing || r.parent != TweenRecord::NoParent) continue;
    if (r.target.IsGone()) {
      // Ends without completing, so neither the driver nor onComplete runs for a target that no
      // longer exists.
      KillSlot(slot, false);
      continue;
    }
    Step(slot, r.realTime ? realSeconds : gameSeconds);
  }
  --_updating;
  FlushKilled();
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double TweenManager::FullDuration(const TweenRecord& r) const {
  if (r.loops < 0) return r.duration > 0 ? kForever : r.delay;
  return r.delay + r.duration * r.loops;
}

float TweenManager::EasedProgress(const TweenRecord& r, float t) const {
  // A curve takes precedence over the ease and is stretched to the cycle: with a last key at time
  // 2, t = 0.5 reads it at 1.
  if (r.curve) return r.curve->Evaluate(t * r.curve->lastTime());
  return EaseValue(r.ease, t);
}

void TweenManager::Step(uint32_t slot, double seconds) {
  TweenRecord& r = *_slots[slot].record;
  // Such a tween has no cycle to divide the time into, and as a sequence it would never count as
  // finished.
  if (r.loops < 0 && r.duration <= 0) {
    Log::Warning("Tween: a tween of no length cannot loop forever; it plays once");
    r.loops = 1;
  }
  double full = FullDuration(r);
  double before = r.position;
  double now = std::min(before + std::max(seconds, 0.0), full);
  r.position = now;
  // Nothing is written and onUpdate stays silent during the delay; the start value is not read yet
  // either.
  if (now < r.delay) return;
  if (!r.isSequence) {
    GotoTweener(r, now, false);
  } else {
    // Only time past the delay moves the timeline: with delay 1, a step from 0.8 to 1.3 plays 0.3
    // seconds.
    MoveSequence(slot, std::max(before, static_cast<double>(r.delay)), now);
  }
  if (r.killed) return;
  if (r.onUpdate) {
    r.onUpdate();
    if (r.killed) return;
  }
  // A sequence is finished by its counted cycles, because MoveSequence may stop before using up
  // all the time.
  bool finished = r.isSequence ? (r.loops > 0 && r.cycle >= r.loops) : now >= full;
  if (finished) Complete(slot);
}

void TweenManager::Complete(uint32_t slot) {
  TweenRecord& r = *_slots[slot].record;
  // Set before the callback, so that killing this tween with `complete` from inside it does not
  // step it again.
  r.complete = true;
  if (r.onComplete) {
    // The callback may replace itself; keep the one being run alive.
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    callback();
  }
  KillSlot(slot, false);
}

void TweenManager::GotoTweener(TweenRecord& r, double position, bool rewind) {
  if (!r.driver) return;
  if (rewind || position < r.delay) {
    // A driver that has not started has no start value to go back to.
    if (r.started) r.driver->Apply(0.0f, 0);
    return;
  }
  if (!r.started) {
    // Stays set when a sequence rewinds, so later cycles replay from the same start value instead
    // of reading a new one.
    r.started = true;
    r.driver->Start();
  }
  double local = position - r.delay;
  int cycle = 0;
  double fraction = 1.0;
  if (r.duration > 0) {
    double total = r.loops < 0 ? kForever : r.duration * r.loops;
    // The end belongs to the last cycle. With duration 2 and 3 loops, a local time of 6 would
    // otherwise give cycle 3 at fraction 0 and jump back to the start.
    if (local >= total) {
      cycle = r.loops - 1;
    } else {
      // With duration 2, a local time of 3.5 is cycle 1 at fraction 0.75; Yoyo turns that into
      // 0.25, while Incremental keeps 0.75 and adds one increment.
      cycle = static_cast<int>(std::floor(local / r.duration));
      fraction = (local - cycle * r.duration) / r.duration;
    }
  } else {
    cycle = std::max(r.loops, 1) - 1;
  }
  float t = static_cast<float>(fraction);
  int increments = 0;
  switch (r.loopType) {
    case LoopType::Restart:
      break;
    case LoopType::Yoyo:
      if (cycle % 2 == 1) t = 1.0f - t;
      break;
    case LoopType::Incremental:
      increments = cycle;
      break;
  }
  r.driver->Apply(EasedProgress(r, t), increments);
}

void TweenManager::MoveSequence(uint32_t slot, double from, double to) {
  TweenRecord& r = *_slots[slot].record;
  // From here AddToSequence refuses new members, which keeps `items` unchanged while it is being
  // walked.
  r.started = true;
  double left = to - from;
  double length = r.duration;
  for (int guard = 0; guard < kMaxCyclesPerStep; ++guard) {
    double step = std::min(left, length - r.cycleElapsed);
    r.cycleElapsed += step;
    left -= step;
    double playhead = r.innerForward ? r.cycleElapsed : length - r.cycleElapsed;
    GotoSequenceInner(slot, r.innerTime, playhead);
    if (r.killed) return;
    r.innerTime = playhead;
    if (r.cycleElapsed < length) return;
    ++r.cycle;
    if (r.loops > 0 && r.cycle >= r.loops) return;
    r.cycleElapsed = 0;
    if (r.loopType == LoopType::Yoyo) {
      // The playhead stays at the turning point, so a callback exactly there is not run a second
      // time on the way back.
      r.innerForward = !r.innerForward;
    } else {
      RewindSequence(slot);
      if (r.killed) return;
      r.innerTime = -1;
      // Starting from -1 lets items at time 0 play in the new cycle; a move starting at 0 would
      // leave out callbacks there.
      GotoSequenceInner(slot, -1, 0);
      if (r.killed) return;
      r.innerTime = 0;
    }
    if (left <= 0) return;
  }
}

// Moves the playhead and positions the members it touches, in timeline order going forward and in
// reverse going back. Members do not pass through Step or Complete: they remain alive for further
// cycles until the sequence is killed.
void TweenManager::GotoSequenceInner(uint32_t slot, double from, double to) {
  TweenRecord& seq = *_slots[slot].record;
  size_t n = seq.items.size();
  if (to >= from) {
    for (size_t i = 0; i < n; ++i) {
      SequenceItem& item = seq.items[i];
      double s = item.start;
      if (item.isCallback) {
        // The range excludes its start and includes its end, so two moves that meet at a
        // callback's time run it once.
        if (from < s && s <= to && item.callback) {
          item.callback();
          if (seq.killed) return;
        }
        continue;
      }
      TweenRecord& m = *_slots[item.slot].record;
      if (m.killed || m.target.IsGone()) continue;
      double full = FullDuration(m);
      double mf = from - s, mt = to - s;
      if (mt < 0) continue;
      if (mf >= full && m.started) continue;
      double p = std::min(mt, full);
      bool wasStarted = m.started;
      m.position = p;
      GotoTweener(m, p, false);
      if (m.onUpdate) {
        m.onUpdate();
        if (seq.killed) return;
      }
      if (p >= full && (mf < full || !wasStarted) && m.onComplete) {
        m.onComplete();
        if (seq.killed) return;
      }
    }
  } else {
    for (size_t i = n; i-- > 0;) {
      SequenceItem& item = seq.items[i];
      double s = item.start;
      if (item.isCallback) {
        if (to <= s && s < from && item.callback) {
          item.callback();
          if (seq.killed) return;
        }
        continue;
      }
      TweenRecord& m = *_slots[item.slot].record;
      if (m.killed || m.target.IsGone()) continue;
      double full = FullDuration(m);
      double mf = from - s, mt = to - s;
      // The range test below would miss such a member when the playhead sets out exactly from it,
      // as after a Yoyo turn at the end.
      if (full <= 0) {
        // A tween of no length is undone when the playhead goes back past it.
        if (mt < 0 && mf >= 0) GotoTweener(m, 0, true);
        continue;
      }
      if (mf <= 0 || mt >= full) continue;
      m.position = std::max(mt, 0.0);
      // For a member at 1 lasting 2, going from 3.5 to 2 plays it at 1; going on to 0.5 puts it
      // back to its start value.
      GotoTweener(m, m.position, mt <= 0);
      if (m.onUpdate) {
        m.onUpdate();
        if (seq.killed) return;
      }
    }
  }
}

void TweenManager::RewindSequence(uint32_t slot) {
  TweenRecord& seq = *_slots[slot].record;
  // Last to first, so the earliest member has the final say on a shared value. If one moves it
  // from 0 to 1 and the next from 1 to 2, this order leaves 0.
  for (size_t i = seq.items.size(); i-- > 0;) {
    const SequenceItem& item = seq.items[i];
    if (item.isCallback) continue;
    TweenRecord& m = *_slots[item.slot].record;
    if (m.killed || m.target.IsGone()) continue;
    m.position = 0;
    GotoTweener(m, 0, true);
  }
}

bool TweenManager::AddToSequence(TweenRecord& seq, uint32_t seqSlot, const Tween& member, double start) {
  if (seq.killed) return false;
  if (seq.started) {
    Log::Warning("Tween: cannot add to a sequence that has started");
    return false;
  }
  if (member._owner != this || member._life.expired()) {
    Log::Warning("Tween: cannot add a tween of another scene to a sequence");
    return false;
  }
  TweenRecord* m = Find(member._slot, member._id);
  if (!m || m->killed) {
    Log::Warning("Tween: cannot add an ended tween to a sequence");
    return false;
  }
  if (m == &seq || m->isSequence) {
    Log::Warning("Tween: a sequence cannot be put into a sequence");
    return false;
  }
  // The parent test also refuses adding the same tween twice, and the position test catches one
  // that is still in its delay.
  if (m->parent != TweenRecord::NoParent || m->started || m->position > 0) {
    Log::Warning("Tween: only a fresh tween can be added to a sequence");
    return false;
  }
  if (m->loops < 0) {
    Log::Warning("Tween: a tween looping forever plays once inside a sequence");
    // An endless member would make the sequence's cycle infinitely long.
    m->loops = 1;
  }
  m->parent = seqSlot;
  // During an update pass the list is being walked; the member leaves it after the pass.
  if (_updating == 0) {
    std::erase(_active, member._slot);
  } else {
    _activeHasMembers = true;
  }
  start = std::max(start, 0.0);
  SequenceItem item;
  item.start = start;
  item.slot = member._slot;
  // Inserts after items with the same start, so members added at the same time play in the order
  // they were added.
  auto at = std::upper_bound(seq.items.begin(), seq.items.end(), start,
                             [](double s, const SequenceItem& i) { return s < i.start; });
  seq.items.insert(at, std::move(item));
  seq.lastItemStart = start;
  seq.duration = std::max(seq.duration, start + FullDuration(*m));
  return true;
}

// Measures the timeline afresh, so the length can also shrink, which AddToSequence does not do. A
// member at 1 lasting 2, a callback at 4 and an interval ending at 3.5 give 4.
void TweenManager::RecomputeSequence(uint32_t seqSlot) {
  TweenRecord& seq = *_slots[seqSlot].record;
  double length = 0;
  for (const SequenceItem& item : seq.items)
    length = std::max(length, item.start + (item.isCallback ? 0.0 : FullDuration(*_slots[item.slot].record)));
  length = std::max(length, seq.intervalEnd);
  seq.duration = length;
}

// ---- Static helpers.

Tween Tweens::Number(float from, float to, float seconds, std::function<void(float)> onValue, TweenTarget target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Number(from, to, seconds, std::move(onValue), std::move(target)) : Tween();
}

Tween Tweens::Add(std::unique_ptr<TweenDriver> driver, float seconds, TweenTarget target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Add(std::move(driver), seconds, std::move(target)) : Tween();
}

Sequence Tweens::NewSequence(TweenTarget target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->NewSequence(std::move(target)) : Sequence();
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, TweenTarget target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->DelayedCall(seconds, std::move(callback), std::move(target)) : Tween();
}

int Tweens::Kill(const TweenTarget& target, bool complete) {
  TweenManager* m = TweenManager::Current();
  // 0 can mean either that nothing matched or that there is no manager.
  return m ? m->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const TweenTarget& target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->IsTweening(target) : false;
}

}  // namespace engine
