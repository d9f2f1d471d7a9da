#pragma once

#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/math/color.hpp"

namespace pluxo {

// Random choice, shuffling and swapping on sized random-access collections (std::vector,
// std::array, C arrays), drawn from the engine's global random generator.
class CollectionExtensions {
 public:
  // The element at a uniformly random index, or nullptr for an empty collection.
  template <class R>
  requires std::ranges::random_access_range<R> && std::ranges::sized_range<R>
  static auto PickRandom(R& items) -> decltype(&*std::ranges::begin(items)) {
    const auto count = static_cast<int>(std::ranges::size(items));
    if (count == 0) return nullptr;
    return &std::ranges::begin(items)[engine::Random::Range(0, count)];
  }

  // In place: element i swaps with a random element at an index in [i, count).
  template <class R>
  requires std::ranges::random_access_range<R> && std::ranges::sized_range<R>
  static void Shuffle(R& items) {
    const auto count = static_cast<int>(std::ranges::size(items));
    auto first = std::ranges::begin(items);
    for (int i = 0; i < count - 1; ++i) {
      using std::swap;
      swap(first[i], first[engine::Random::Range(i, count)]);
    }
  }

  // Exchanges the elements at i and j; indices outside the collection are logged and ignored.
  template <class R>
  requires std::ranges::random_access_range<R> && std::ranges::sized_range<R>
  static void Swap(R& items, int i, int j) {
    const auto count = static_cast<int>(std::ranges::size(items));
    if (i < 0 || j < 0 || i >= count || j >= count) {
      engine::Log::Warning("[CollectionExtensions] Swap(" + std::to_string(i) + ", " + std::to_string(j) +
                           ") is outside a collection of " + std::to_string(count));
      return;
    }
    using std::swap;
    auto first = std::ranges::begin(items);
    swap(first[i], first[j]);
  }

  // Reads 0xRRGGBBAA.
  static engine::Color32 IntColor(uint32_t rgba) {
    return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
            static_cast<uint8_t>(rgba)};
  }
};

}  // namespace pluxo
