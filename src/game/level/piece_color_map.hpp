#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/material.hpp"

namespace pluxo {

// Piece materials by name, in the order they were added; the first name is the bits' default.
class PieceColorMap {
 public:
  // Adds `name`; a name already present keeps its first material, and false is returned for
  // it and for a null material.
  bool Add(std::string name, std::shared_ptr<engine::Material> material);
  std::shared_ptr<engine::Material> Find(std::string_view name) const;
  // The name added first, or "" while empty.
  const std::string& FirstName() const;
  bool empty() const { return _entries.empty(); }
  size_t size() const { return _entries.size(); }
  const std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>>& entries() const { return _entries; }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> _entries;
};

}  // namespace pluxo
