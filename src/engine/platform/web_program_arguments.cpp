/*
 * Builds the program's arguments in the browser from the page's query string, ignoring argc and
 * argv, with the data folder placed first.
 */
#include <emscripten.h>

#include "engine/platform/program_arguments.hpp"
#include "engine/platform/query_flags.hpp"

// clang-format off
EM_JS(int, pluxo_page_query_size, (), {
  return lengthBytesUTF8(window.location.search) + 1;
});
EM_JS(void, pluxo_page_query_copy, (char* out, int size), {
  stringToUTF8(window.location.search, out, size);
});
// clang-format on

namespace engine {

namespace {
constexpr const char* WebDataFolder = "/data";
}  // namespace

std::vector<std::string> ProgramArguments(int /*argc*/, const char* const* /*argv*/) {
  // The size includes the terminating zero that stringToUTF8 writes: "?a=1" needs 5 bytes, and the
  // resize below cuts it back to 4.
  std::string query(static_cast<size_t>(pluxo_page_query_size()), '\0');
  pluxo_page_query_copy(query.data(), static_cast<int>(query.size()));
  query.resize(query.size() - 1);
  std::vector<std::string> arguments = {"--data-dir", WebDataFolder};
  for (std::string& flag : QueryFlags(query)) arguments.push_back(std::move(flag));
  return arguments;
}

}  // namespace engine
