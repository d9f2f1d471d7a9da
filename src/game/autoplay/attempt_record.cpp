/*
 * Gives the lower-case word for an attempt's result, with unfinished for a value outside the enum.
 */
#include "game/autoplay/attempt_record.hpp"

namespace pluxo {

const char* AttemptResultName(AttemptResult result) {
  switch (result) {
    case AttemptResult::Won:
      return "won";
    case AttemptResult::Died:
      return "died";
    case AttemptResult::Unfinished:
      return "unfinished";
  }
  return "unfinished";
}

}  // namespace pluxo
