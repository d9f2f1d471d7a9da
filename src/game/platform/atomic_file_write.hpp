#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pluxo {

// Replaces `file` with `text` durably: written and flushed beside it, then renamed over it, so
// a failure or a kill at any point leaves either the old file or the new one whole. False with
// `error` set when it fails; the old file is then untouched and no temporary file is left.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace pluxo
