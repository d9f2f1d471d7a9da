#include "game/autoplay/autoplay_player.hpp"

#include <algorithm>
#include <limits>

#include "engine/math/mathf.hpp"

namespace pluxo {

using engine::Vector2;

namespace {

constexpr float Huge = std::numeric_limits<float>::max();

// In the track frame: x is world x, y is world z relative to the character.
Vector2 TrackPoint(const PlayerView& view, engine::Vector3 p) { return {p.x, p.z - view.ball.z}; }
Vector2 TrackVelocity(const PlayerView& view, engine::Vector3 v) { return {v.x, v.z - view.ballSpeed}; }

Vector2 Limited(Vector2 v, float length) {
  const float m = v.magnitude();
  return m > length ? v * (length / m) : v;
}

// Urgent threats weigh more: a frame's delay on a bit due in 50 frames counts twice one due in 100.
float Urgency(float priority) { return 1.0f / std::max(priority, 1.0f); }

// Where the hole may end a step on one axis: within [lo, hi], or, when it already stands in
// the margin outside them, no further out than it is, and never past the box's own edges.
float EndOnAxis(float from, float to, float lo, float hi, float margin) {
  constexpr float Inside = 1e-4f;
  const float hardLo = lo - margin + Inside, hardHi = hi + margin - Inside;
  const float allowedLo = engine::Mathf::Clamp(std::min(lo, from), hardLo, hardHi);
  const float allowedHi = engine::Mathf::Clamp(std::max(hi, from), hardLo, hardHi);
  return engine::Mathf::Clamp(to, allowedLo, allowedHi);
}

}  // namespace

// One frame's facts in the track frame.
struct AutoplayPlayer::Situation {
  const PlayerView& view;
  Vector2 hole;
  float reach;    // per frame
  float capture;  // radius
  AimBox aims;    // where the hole may aim
  AimBox box;     // where the hole may be

  Vector2 BitAt(size_t i, float frames) const {
    const SeenBit& b = view.bits[i];
    return TrackPoint(view, b.position) + TrackVelocity(view, b.velocity) * frames;
  }
  Vector2 Velocity(size_t i) const { return TrackVelocity(view, view.bits[i].velocity); }
};

void AutoplayPlayer::Reset() {
  _target.reset();
  _dwell.clear();
}

Vector2 AutoplayPlayer::Decide(const PlayerView& view, const SteeringLimits& limits) {
  if (!limits.usable()) return {};
  const float m = _tuning.boxMargin;
  AimBox box{-limits.maxX + m, limits.maxX - m, limits.minZ + m, limits.maxZ - m};
  if (box.minX > box.maxX) box.minX = box.maxX = 0;
  if (box.minY > box.maxY) box.minY = box.maxY = (limits.minZ + limits.maxZ) * 0.5f;
  AimBox aims = box;
  aims.minY = std::min(std::max(box.minY, _tuning.leadAhead), box.maxY);
  const Situation s{view,
                    TrackPoint(view, view.hole),
                    _tuning.fingerSpeed * limits.sensitivity,
                    _tuning.captureRadiusPerScale * view.holeScale,
                    aims,
                    box};
  // The bits seen bound every list below; their room follows the view's.
  const size_t room = view.bits.capacity();
  _threats.reserve(room);
  _dwell.reserve(room);
  _nextDwell.reserve(room);
  _candidates.reserve(room);
  UpdateDwell(s);

  AssessThreats(view, _tuning.threats, _threats);
  const std::vector<Threat>& threats = _threats;
  std::optional<Vector2> aim;
  if (view.inFever) aim = GemAim(s, threats);
  if (!aim) aim = ThreatAim(s, threats);
  if (!aim) aim = GemAim(s, threats);
  if (!aim) aim = aims.Clamp({view.ball.x, _tuning.homeAhead});

  const Vector2 wanted = *aim - s.hole;
  if (wanted.magnitude() <= _tuning.deadband) return {};
  const Vector2 to = s.hole + Limited(wanted, s.reach);
  const Vector2 end{EndOnAxis(s.hole.x, to.x, box.minX, box.maxX, m), EndOnAxis(s.hole.y, to.y, box.minY, box.maxY, m)};
  return end - s.hole;
}

int AutoplayPlayer::DwellOf(uint32_t bitId) const {
  auto it = std::lower_bound(_dwell.begin(), _dwell.end(), bitId,
                             [](const std::pair<uint32_t, int>& entry, uint32_t id) { return entry.first < id; });
  return it != _dwell.end() && it->first == bitId ? it->second : 0;
}

void AutoplayPlayer::UpdateDwell(const Situation& s) {
  _nextDwell.clear();
  for (size_t i = 0; i < s.view.bits.size(); ++i) {
    const uint32_t id = s.view.bits[i].id;
    if (Vector2::Distance(s.BitAt(i, 0), s.hole) > s.capture) continue;
    _nextDwell.emplace_back(id, DwellOf(id) + 1);
  }
  std::sort(_nextDwell.begin(), _nextDwell.end());
  std::swap(_dwell, _nextDwell);
}

void AutoplayPlayer::Candidates(const Situation& s, const std::vector<Threat>& threats,
                                std::vector<Candidate>& out) const {
  const int stuck = static_cast<int>(_tuning.swallowFrames * 3);
  out.clear();
  for (int pass = 0; pass < 2 && out.empty(); ++pass) {
    for (const Threat& t : threats) {
      if (out.size() >= static_cast<size_t>(std::max(1, _tuning.lookAhead))) break;
      const int dwell = DwellOf(s.view.bits[t.bit].id);
      // Bits caught on the rim make way for the others, unless they are all there is.
      if (pass == 0 && dwell > stuck) continue;
      const InterceptPlan plan = PlanIntercept(s.hole, s.BitAt(t.bit, 0), s.Velocity(t.bit), s.reach, s.aims, s.capture,
                                               t.framesToImpact - _tuning.safetyFrames);
      const float cost = plan.frames + std::max(0.0f, _tuning.swallowFrames - static_cast<float>(dwell));
      out.push_back({t.bit, t.framesToImpact, t.priority, plan, cost});
    }
  }
}

AutoplayPlayer::Choice AutoplayPlayer::Judge(const Situation& s, const Candidate& first,
                                             const std::vector<Candidate>& all) const {
  // Go to `first`, then on to the others, most urgent first; a bit that cannot be met in
  // time is not gone after.
  Choice c{0, 0};
  Vector2 at = s.hole;
  float time = 0;
  auto visit = [&](const Candidate& t, const InterceptPlan& plan, float swallowing) {
    if (!plan.inTime) {
      ++c.missed;
      return;
    }
    time += plan.frames + swallowing;
    at = plan.aim;
    c.weightedFrames += time * Urgency(t.priority);
  };
  visit(first, first.plan, first.cost - first.plan.frames);
  for (const Candidate& next : all) {
    if (next.bit == first.bit) continue;
    const InterceptPlan plan = PlanIntercept(at, s.BitAt(next.bit, time), s.Velocity(next.bit), s.reach, s.aims,
                                             s.capture, next.framesToImpact - _tuning.safetyFrames - time);
    visit(next, plan, _tuning.swallowFrames);
  }
  return c;
}

std::optional<Vector2> AutoplayPlayer::ThreatAim(const Situation& s, const std::vector<Threat>& threats) {
  Candidates(s, threats, _candidates);
  const std::vector<Candidate>& candidates = _candidates;
  if (candidates.empty()) {
    _target.reset();
    return std::nullopt;
  }
  size_t chosen = 0;
  Choice best{std::numeric_limits<int>::max(), Huge};
  std::optional<size_t> current;
  std::optional<Choice> currentChoice;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Choice c = Judge(s, candidates[i], candidates);
    if (c < best) {
      best = c;
      chosen = i;
    }
    if (_target && s.view.bits[candidates[i].bit].id == *_target) {
      current = i;
      currentChoice = c;
    }
  }
  // Stay on the bit being fetched unless another choice meets more of them in time, or
  // clearly sooner.
  constexpr float ClearlySooner = 1.2f;
  if (current && currentChoice->missed <= best.missed &&
      currentChoice->weightedFrames <= best.weightedFrames * ClearlySooner + 0.01f)
    chosen = *current;
  _target = s.view.bits[candidates[chosen].bit].id;
  return candidates[chosen].plan.aim;
}

std::optional<Vector2> AutoplayPlayer::GemAim(const Situation& s, const std::vector<Threat>& threats) const {
  if (!s.view.inFever && !threats.empty() && threats.front().framesToImpact < _tuning.gemSafeFrames)
    return std::nullopt;
  std::optional<InterceptPlan> best;
  for (size_t i = 0; i < s.view.bits.size(); ++i) {
    const SeenBit& bit = s.view.bits[i];
    if (!bit.isGem || bit.position.y < s.view.hole.y - _tuning.threats.sinkDepth) continue;
    // A gem can be fetched until it passes behind the box.
    const Vector2 at = s.BitAt(i, 0);
    const float closing = -s.Velocity(i).y;
    if (at.y < s.aims.minY || closing <= 0) continue;
    const float leaves = std::min((at.y - s.aims.minY) / closing, _tuning.threats.horizonFrames);
    const InterceptPlan plan = PlanIntercept(s.hole, at, s.Velocity(i), s.reach, s.aims, s.capture, leaves);
    if (!plan.inTime || (best && best->frames <= plan.frames)) continue;
    if (!s.view.inFever && !threats.empty()) {
      // The most urgent threat must still be met after the gem.
      const Threat& t = threats.front();
      const float done = plan.frames + _tuning.swallowFrames;
      const InterceptPlan then = PlanIntercept(plan.aim, s.BitAt(t.bit, done), s.Velocity(t.bit), s.reach, s.aims,
                                               s.capture, t.framesToImpact - _tuning.safetyFrames - done);
      if (!then.inTime) continue;
    }
    best = plan;
  }
  if (!best) return std::nullopt;
  return best->aim;
}

}  // namespace pluxo
