/*
 * Copies the arguments after the program's name, or returns an empty list.
 */
#include "engine/platform/program_arguments.hpp"

namespace engine {

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace engine
