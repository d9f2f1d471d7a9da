#pragma once

namespace engine {
class Scene;
}

namespace pluxo {

struct ShowcaseTrack {
  float startZ = 0;
  float finishZ = 0;
  int pieceCount = 0;
  int bitCount = 0;
};

// What the game can show before its level runner exists: the pieces of the first level, laid
// end to end on a lit track with every authored bit as a physical body, a camera travelling
// along it, and a heads-up display with the level number, the bit count and the progress.
ShowcaseTrack BuildShowcaseScene(engine::Scene& scene);

}  // namespace pluxo
