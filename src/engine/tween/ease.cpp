/*
 * Maps linear progress to eased progress through the tweeny curves, and converts eases to and from
 * their names. EaseValue settles the ends and the unset ease itself before a switch picks the
 * curve; both name functions scan one shared table, so a name written by EaseName reads back
 * through ParseEase.
 */
#include "engine/tween/ease.hpp"

#include <tweeny/easing.h>

#include <cstring>

#include "engine/math/mathf.hpp"

namespace engine {
namespace {

template <class Easing>
float Run(const Easing& easing, float t) {
  // Running from 0 to 1 makes the result the eased fraction itself, which callers can scale to any
  // range.
  return easing.run(t, 0.0f, 1.0f);
}

struct EaseEntry {
  Ease ease;
  const char* name;
};

// An enumerator missing from this table would be named "Unset" and could not be parsed.
constexpr EaseEntry kNames[] = {
    {Ease::Unset, "Unset"},
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

float EaseValue(Ease ease, float t) {
  using E = tweeny::easing;
  t = Mathf::Clamp01(t);
  // The exponential curves of the library stop short of their ends (2^-10); pin the ends exactly.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Done before the switch so that Unset takes DefaultEase, OutQuad: t = 0.5 gives 0.75, where the
  // InQuad case it shares a label with would give 0.25.
  if (ease == Ease::Unset) ease = DefaultEase;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case Ease::Unset:  // replaced by the default above
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InQuart:
      return Run(E::quarticIn, t);
    case Ease::OutQuart:
      return Run(E::quarticOut, t);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, t);
    case Ease::InExpo:
      return Run(E::exponentialIn, t);
    case Ease::OutExpo:
      return Run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
  }
  // Reached just for a value outside the enumerators, such as one cast from a bad number; it then
  // eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  for (const EaseEntry& e : kNames)
    if (e.ease == ease) return e.name;
  return "Unset";
}

// Compares names exactly, including case. `out` is written only on a match, so a caller can preset
// a fallback; "Unset" is itself a valid name and returns true.
bool ParseEase(const char* name, Ease& out) {
  if (!name) return false;
  for (const EaseEntry& e : kNames)
    if (std::strcmp(e.name, name) == 0) {
      out = e.ease;
      return true;
    }
  return false;
}

}  // namespace engine
