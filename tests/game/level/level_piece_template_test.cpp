/*
 * Instantiates each piece template in the difficulty folders and checks that its data loads
 * without a log line, that its length is within 1.5 to 3 and that its stored gem count matches its
 * blueprints.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_piece.hpp"
#include "scene_fixture.hpp"

using testing_support::LogCapture;
using testing_support::SceneTest;

class LevelPieceTemplateTest : public SceneTest {};

TEST_F(LevelPieceTemplateTest, EveryPieceTemplateLoadsItsDataWithoutComplaint) {
  pluxo::RegisterLevelPiece();
  auto& db = engine::AssetDatabase::Instance();
  int pieces = 0;
  for (std::string_view folder : pluxo::DifficultyNames) {
    for (const engine::ObjectTemplate* t : db.LoadAllTemplates("LevelPieces/" + std::string(folder))) {
      // A new capture for each template ties a complaint to the template that caused it.
      LogCapture log;
      engine::SceneObject* root = db.Instantiate(*t);
      ASSERT_NE(root, nullptr) << t->path();
      auto* piece = root->GetComponent<pluxo::LevelPiece>();
      ASSERT_NE(piece, nullptr) << t->path();
      EXPECT_TRUE(log.lines.empty()) << t->path() << ": " << (log.lines.empty() ? "" : log.lines.front());
      EXPECT_GE(piece->Length, 1.5f) << t->path();
      EXPECT_LE(piece->Length, 3.0f) << t->path();
      EXPECT_FALSE(piece->Blueprints.empty()) << t->path();
      int gems = 0;
      for (const auto& b : piece->Blueprints) gems += b.Kind == "Gem" ? 1 : 0;
      EXPECT_EQ(piece->GemCount, gems) << t->path();
      ++pieces;
    }
  }
  // Without a lower bound the test would pass when the folders yield no templates at all.
  EXPECT_GE(pieces, 32);
}
