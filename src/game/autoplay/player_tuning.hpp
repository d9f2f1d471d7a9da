#pragma once

#include "game/autoplay/threat_model.hpp"

namespace pluxo {

// How the autoplay player plays. Distances are world units, times are frames.
struct PlayerTuning {
  ThreatTuning threats;
  // A finger moves at most this many screen heights per frame: quick, but no faster than a hand.
  float fingerSpeed = 0.03f;
  // The hole keeps this far inside its box, so that no step of it is ever refused.
  float boxMargin = 0.02f;
  // The hole aims at least this far ahead of the character, so nothing is pulled into it.
  float leadAhead = 0.2f;
  // Where the hole waits, ahead of the character, when nothing needs it.
  float homeAhead = 0.6f;
  // How far from its centre the hole takes a bit, per unit of its scale.
  float captureRadiusPerScale = 0.1f;
  // A plan must meet its bit at least this long before the bit would reach the character.
  float safetyFrames = 15;
  // Gems are fetched only while no threat is nearer than this (or in fever).
  float gemSafeFrames = 120;
  // How many of the most urgent threats are weighed together when choosing the next one.
  int lookAhead = 4;
  // How long a bit takes to go down once the hole is on it; a bit that stays three times as
  // long is caught on the rim and no longer holds the hole.
  float swallowFrames = 20;
  // Closer than this to its aim, the hole holds still.
  float deadband = 0.002f;
};

}  // namespace pluxo
