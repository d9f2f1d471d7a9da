#pragma once

#include <vector>

namespace engine {

class SceneObject;

// The objects of a destruction batch that have no ancestor in the batch, in batch order; the
// others are freed with such an ancestor. Every ancestor outside the batch is looked at once
// for the whole batch, so the cost grows with the batch and its ancestors, not their product.
std::vector<SceneObject*> TopsOfDestroyBatch(const std::vector<SceneObject*>& batch);

}  // namespace engine
