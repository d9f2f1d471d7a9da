#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A page's query string as command-line arguments: "?autoplay&levels=0&seed=1" gives
// {"--autoplay", "--levels", "0", "--seed", "1"}. A bare key is "--key", "key=value" is
// "--key value"; keys and values are percent-decoded ('+' is a space), empty parts are skipped.
// The flags are for the program's own parser, which refuses what it does not know.
std::vector<std::string> QueryFlags(std::string_view query);

}  // namespace engine
