// pluxo-tool author-piece: piece parameter files -> piece templates under the assets folder.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "command_options.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/level/piece_author.hpp"
#include "tool_command.hpp"

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::string error;
  return engine::ReadWholeFile(file, error);
}

int AuthorPieces(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  bool missing = false;
  const std::filesystem::path assets = tool::TakeOption(args, "--assets", missing).value_or("assets");
  const bool check = tool::TakeFlag(args, "--check");
  if (missing || args.empty()) {
    std::fprintf(stderr, "author-piece: expected PARAMS.json... [--assets DIR] [--check]\n");
    return 2;
  }
  int failures = 0;
  for (const auto& file : args) {
    auto text = ReadAll(file);
    if (!text) {
      std::fprintf(stderr, "author-piece: cannot read %s\n", file.c_str());
      ++failures;
      continue;
    }
    std::string error;
    auto piece = pluxo::AuthorPiece(*text, error);
    if (!piece) {
      std::fprintf(stderr, "author-piece: %s: %s\n", file.c_str(), error.c_str());
      ++failures;
      continue;
    }
    const auto out = assets / (piece->AssetPath + ".json");
    if (check) {
      if (ReadAll(out) != piece->Text) {
        std::fprintf(stderr, "author-piece: %s is not what %s generates\n", out.c_str(), file.c_str());
        ++failures;
      }
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << piece->Text;
    o.close();
    if (!o) {
      std::fprintf(stderr, "author-piece: cannot write %s\n", out.c_str());
      ++failures;
      continue;
    }
    std::printf("%s\n", out.c_str());
  }
  return failures ? 1 : 0;
}

const tool::ToolCommand authorPiece("author-piece", "author-piece PARAMS.json... [--assets DIR] [--check]",
                                    AuthorPieces);

}  // namespace
