/*
 * Holds process-wide context state: the first OnCreated makes the generation 1, and OnDestroyed
 * clears availability but keeps the number, so the next context gets a higher one.
 */
#include "engine/core/graphics_context.hpp"

namespace engine {

namespace {
bool g_available = false;
uint64_t g_generation = 0;
bool g_drawing = true;
}  // namespace

bool GraphicsContext::available() { return g_available; }
uint64_t GraphicsContext::generation() { return g_generation; }
bool GraphicsContext::drawing() { return g_drawing; }
void GraphicsContext::SetDrawing(bool drawing) { g_drawing = drawing; }

void GraphicsContext::OnCreated() {
  ++g_generation;
  g_available = true;
}

void GraphicsContext::OnDestroyed() { g_available = false; }

}  // namespace engine
