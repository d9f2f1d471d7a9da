// pluxo-tool author-piece: piece parameter files -> piece templates under the assets folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/level/piece_author.hpp"
#include "tool_command.hpp"

namespace {

// Turns each parameter file into the text of a piece template, then writes it under the assets
// root or, with --check, compares it with the template already there. A file that fails is
// reported and skipped, and the rest still run. ReadAll serves both the parameter files and the
// templates being checked, and drops the reason for a failed read.
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::string error;
  return engine::ReadWholeFile(file, error);
}

constexpr const char* Name = "author-piece";

struct AuthorPieceArgs {
  std::vector<std::string> files;
  bool check = false;
};

int AuthorPieces(const AuthorPieceArgs& args) {
  const std::filesystem::path& assets = engine::AssetDatabase::Instance().root();
  int failures = 0;
  for (const auto& file : args.files) {
    auto text = ReadAll(file);
    if (!text) {
      failures += tool::Fail(Name, tool::Failed, "cannot read " + file);
      continue;
    }
    std::string error;
    auto piece = pluxo::AuthorPiece(*text, error);
    if (!piece) {
      failures += tool::Fail(Name, tool::Failed, file + ": " + error);
      continue;
    }
    const auto out = assets / (piece->AssetPath + ".json");
    if (args.check) {
      // A template that does not exist reads as nothing, which is unequal to any text, so it
      // counts as a difference too.
      if (ReadAll(out) != piece->Text) {
        failures += tool::Fail(Name, tool::Failed, out.string() + " is not what " + file + " generates");
      }
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << piece->Text;
    // Closed before the test because buffered text may be written out only here. The test also
    // catches a folder that could not be made, since the file then did not open.
    o.close();
    if (!o) {
      failures += tool::Fail(Name, tool::Failed, "cannot write " + out.string());
      continue;
    }
    std::printf("%s\n", out.c_str());
  }
  // The count is reduced to one exit code: three failed files still give 1.
  return failures ? tool::Failed : tool::Succeeded;
}

tool::ToolRun DeclareAuthorPiece(CLI::App& command) {
  auto args = std::make_shared<AuthorPieceArgs>();
  command.add_option("PARAMS.json", args->files, "Piece parameter files")->required();
  command.add_flag("--check", args->check, "Writes nothing; fails when a template differs from what its file gives");
  return [args] { return AuthorPieces(*args); };
}

const tool::ToolCommand authorPiece(
    Name, "Generates piece templates under the assets folder (--assets) from piece parameter files",
    DeclareAuthorPiece);

}  // namespace
