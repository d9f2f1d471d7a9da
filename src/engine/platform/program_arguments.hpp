#pragma once

#include <string>
#include <vector>

namespace engine {

// The program's arguments without its name: the command line's natively. In a browser, the page's
// query string read as flags (QueryFlags) after "--data-dir /data": the page keeps its data in
// /data, the browser's storage, unless the query names another folder.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

}  // namespace engine
