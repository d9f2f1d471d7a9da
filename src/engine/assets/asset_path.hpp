#pragma once

#include <string_view>

namespace engine {

// An asset path is names joined by '/', none of them empty, "." or "..", with no '\\', ':' or
// NUL anywhere: read below the asset root it cannot leave it.
bool IsSafeAssetPath(std::string_view path);

}  // namespace engine
