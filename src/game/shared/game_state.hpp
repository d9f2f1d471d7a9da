#pragma once

namespace pluxo {

// The game controller's play state.
enum class State { WaitingToStart = 0, Playing = 1, Dead = 2, Won = 3 };

}  // namespace pluxo
