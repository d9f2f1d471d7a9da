/*
 * Reads a click event's bindings from JSON and writes null back.
 */
#include "engine/ui/click_event.hpp"

#include <nlohmann/json.hpp>

namespace engine {

bool ReadJsonValue(const nlohmann::json& j, ClickEvent& out, const TemplateContext& ctx, std::string& error) {
  std::vector<ActionBinding> bindings;
  bool allRead = ReadActionBindings(j, ctx, bindings, error);
  // Runs even when allRead is false, so readable bindings still take effect.
  out.SetBindings(std::move(bindings));
  return allRead;
}

nlohmann::json WriteJsonValue(const ClickEvent&) { return nullptr; }

}  // namespace engine
