/*
 * Keeps component types in a list and finds entries, fields and actions by linear search: the
 * first match wins, and no match gives null.
 */
#include "engine/assets/component_registry.hpp"

#include "engine/core/log.hpp"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

std::shared_ptr<const ComponentAction> ComponentType::FindAction(std::string_view actionName) const {
  for (const auto& a : actions)
    if (a->name == actionName) return a;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  // Registering a type again replaces its table, so start-up registration may run twice.
  for (auto& existing : _types) {
    // Either key is enough to match: registering a known type under a new name overwrites its
    // entry, so the old name stops being found.
    if (existing->name == type.name || existing->type == type.type) {
      *existing = std::move(type);
      return *existing;
    }
  }
  // Entries are allocated separately, so growing the vector leaves pointers from Find valid.
  _types.push_back(std::make_unique<ComponentType>(std::move(type)));
  return *_types.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : _types)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  for (auto& t : _types)
    if (t->type == type) return t.get();
  return nullptr;
}

}  // namespace engine
