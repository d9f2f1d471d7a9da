/*
 * Stores name and material pairs in a vector searched front to back, so lookups cost a linear scan
 * and insertion order is kept.
 */
#include "game/level/piece_color_map.hpp"

namespace pluxo {

bool PieceColorMap::Add(std::string name, std::shared_ptr<engine::Material> material) {
  if (!material || Find(name)) return false;
  _entries.emplace_back(std::move(name), std::move(material));
  return true;
}

std::shared_ptr<engine::Material> PieceColorMap::Find(std::string_view name) const {
  for (const auto& [entryName, material] : _entries)
    if (entryName == name) return material;
  return nullptr;
}

const std::string& PieceColorMap::FirstName() const {
  // The result is a reference, so the empty name must outlive the call.
  static const std::string none;
  return _entries.empty() ? none : _entries.front().first;
}

}  // namespace pluxo
