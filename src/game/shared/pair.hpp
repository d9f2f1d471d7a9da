#pragma once

#include <utility>

namespace pluxo {

// Two values kept together: a colour pair of a scheme, an event name and its parameters.
template <class T, class K>
struct Pair {
  T first{};
  K second{};

  Pair() = default;
  Pair(T first_, K second_) : first(std::move(first_)), second(std::move(second_)) {}
};

}  // namespace pluxo
