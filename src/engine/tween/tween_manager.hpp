#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene_system.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_record.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

// Runs the tweens of one scene: add it with scene.AddSystem<TweenManager>(); its OnUpdate runs
// after the per-frame components and tasks. Tweens start playing when created and are advanced
// from the next update on, by game time (scaled) or real time. A tween whose target is destroyed
// stops without touching it. Game code reaches the current scene's manager through Current(),
// or more simply through the static helpers of `Tweens`.
class TweenManager final : public SceneSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of Scene::Current(); nullptr (logged) without a scene or without a manager in it.
  static TweenManager* Current();
  // The manager of `scene`; nullptr (logged) when it has none.
  static TweenManager* Of(Scene& scene);

  // A tween from what `getter` reads when the tween starts to `end`, over `seconds`.
  template <class T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float seconds, TweenTarget target = {}) {
    return Emplace<ValueTweenDriver<T>>(seconds, std::move(target), std::move(getter), std::move(setter), end);
  }
  // A tween whose driver, a `D` made from `args`, is built in the tween's record: a manager
  // with free records makes it without allocating.
  template <class D, class... Args>
  Tween Emplace(float seconds, TweenTarget target, Args&&... args) {
    const uint32_t slot = NewTween(seconds, std::move(target));
    _slots[slot].record->driver.Emplace<D>(std::forward<Args>(args)...);
    return Handle(slot);
  }
  // A plain number from `from` to `to`, handed to `onValue` on every update.
  Tween Number(float from, float to, float seconds, std::function<void(float)> onValue, TweenTarget target = {});
  // A tween of any kind of value: the driver writes it, the manager runs the clock.
  Tween Add(std::unique_ptr<TweenDriver> driver, float seconds, TweenTarget target = {});
  Sequence NewSequence(TweenTarget target = {});
  // Runs `callback` once after `seconds` (game time unless SetRealTime); a tween that moves nothing.
  Tween DelayedCall(float seconds, std::function<void()> callback, TweenTarget target = {});

  // Kills every tween whose target is `target` (sequences too when a member's target matches).
  // Returns how many top-level tweens were killed.
  int Kill(const TweenTarget& target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const TweenTarget& target) const;
  // Top-level tweens and sequences alive (members of sequences not counted).
  int ActiveCount() const;

  // Advances every playing tween; OnUpdate calls it with the scene's frame times.
  void Advance(float gameSeconds, float realSeconds);
  void OnUpdate(Scene& scene) override;

 private:
  friend class Tween;
  friend class Sequence;

  Tween Handle(uint32_t slot);
  // Takes a record for a new top-level tween without a driver; returns its slot.
  uint32_t NewTween(float seconds, TweenTarget target);
  TweenRecord* Find(uint32_t slot, uint64_t id);
  bool WasCompleted(uint32_t slot, uint64_t id) const;
  uint32_t Allocate();
  void Release(uint32_t slot);
  void KillSlot(uint32_t slot, bool complete);
  // Kills the top-level tweens that match `target`, or every one of them when it is null.
  int KillTopLevel(const TweenTarget* target, bool complete);
  void FlushKilled();
  bool TargetMatches(const TweenRecord& r, const TweenTarget& target) const;
  bool AddToSequence(TweenRecord& sequence, uint32_t sequenceSlot, const Tween& member, double start);
  void RecomputeSequence(uint32_t sequenceSlot);

  // Timeline.
  void Step(uint32_t slot, double seconds);
  void Complete(uint32_t slot);
  void GotoTweener(TweenRecord& r, double position, bool rewind);
  void MoveSequence(uint32_t slot, double from, double to);
  void GotoSequenceInner(uint32_t slot, double from, double to);
  void RewindSequence(uint32_t slot);
  float EasedProgress(const TweenRecord& r, float t) const;
  double FullDuration(const TweenRecord& r) const;

  struct Slot {
    std::unique_ptr<TweenRecord> record = std::make_unique<TweenRecord>();
    uint64_t endedId = 0;  // id of the last tween that ended in this slot
    bool endedComplete = false;
  };

  std::shared_ptr<const void> _life = std::make_shared<char>(0);
  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeRing;  // free slots, reused oldest first
  size_t _freeHead = 0;
  size_t _freeCount = 0;
  std::vector<uint32_t> _active;   // top-level tweens in creation order
  std::vector<uint32_t> _killed;   // waiting to be freed after the update pass
  bool _activeHasMembers = false;  // tweens moved into sequences during a pass
  uint64_t _nextId = 1;
  int _updating = 0;
};

// Static helpers for game code on the current scene's manager. Without a scene they log once
// per call and hand back an empty handle.
class Tweens {
 public:
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float seconds,
                  TweenTarget target = {}) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To<T>(std::move(getter), std::move(setter), end, seconds, std::move(target)) : Tween();
  }
  // A field of an engine object, which is also the target:
  //   Tweens::Field(group, &CanvasGroup::alpha, 0.0f, 0.5f)
  template <class O, class T>
  static Tween Field(O& object, T O::*field, T to, float seconds) {
    O* o = &object;
    return To<T>([o, field] { return o->*field; }, [o, field](T v) { o->*field = v; }, to, seconds,
                 TweenTarget(object));
  }
  // A property read and written through members of an engine object, which is also the target:
  //   Tweens::Property(image, &Image::color, &Image::SetColor, Color::white(), 1.0f)
  template <class O, class Getter, class Setter, class T>
  static Tween Property(O& object, Getter getter, Setter setter, T to, float seconds) {
    O* o = &object;
    return To<T>([o, getter] { return static_cast<T>(std::invoke(getter, *o)); },
                 [o, setter](T v) { std::invoke(setter, *o, v); }, to, seconds, TweenTarget(object));
  }
  // The alpha of a colour that lives as long as `target`: a material's, a sprite's, a widget's.
  static Tween Alpha(Color& color, float to, float seconds, TweenTarget target) {
    Color* c = &color;
    return To<float>([c] { return c->a; }, [c](float a) { c->a = a; }, to, seconds, std::move(target));
  }
  static Tween Number(float from, float to, float seconds, std::function<void(float)> onValue, TweenTarget target = {});
  static Tween Add(std::unique_ptr<TweenDriver> driver, float seconds, TweenTarget target = {});
  static Sequence NewSequence(TweenTarget target = {});
  static Tween DelayedCall(float seconds, std::function<void()> callback, TweenTarget target = {});
  static int Kill(const TweenTarget& target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const TweenTarget& target);
};

}  // namespace engine
