/*
 * Turns a State into its enumerator's name as text, with "Unknown" for a value outside the
 * enumeration.
 */
#include "game/game_flow/game_state.hpp"

namespace pluxo {

const char* StateName(State state) {
  switch (state) {
    case State::WaitingToStart:
      return "WaitingToStart";
    case State::Playing:
      return "Playing";
    case State::Dead:
      return "Dead";
    case State::Won:
      return "Won";
  }
  return "Unknown";
}

}  // namespace pluxo
