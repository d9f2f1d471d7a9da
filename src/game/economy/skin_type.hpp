#pragma once

namespace pluxo {

// What a skin dresses.
enum class SkinType { Hole = 0, Player = 1, Ball = 2 };

}  // namespace pluxo
