/*
 * Holds one surface size for the whole process, 540 x 960 until a valid size is set.
 */
#include "engine/platform/screen.hpp"

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) return;
  g_width = width;
  g_height = height;
}

}  // namespace engine
