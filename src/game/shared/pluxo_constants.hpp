#pragma once

namespace pluxo {

// Tags and layers that several subsystems agree on.
struct PluxoConstants {
  // Every bit the game may recycle bears this tag.
  static constexpr const char* PluxoObjectTag = "PluxoObject";
  static constexpr int LayerWall = 15;
};

}  // namespace pluxo
