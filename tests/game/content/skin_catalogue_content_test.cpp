// The skin catalogue under assets/SkinData, its art, and its skins worn in the game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content_fixture.hpp"
#include "engine/anim/animation.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/bitmap.hpp"
#include "engine/ui/sprite.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/cocuk_adam_gameplay_type.hpp"
#include "game/character/protect_ball.hpp"
#include "game/economy/skin_catalogue.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/ui/color_controller.hpp"
#include "game_scene_fixture.hpp"

namespace content_test {
namespace {

using pluxo::SkinData;
using pluxo::SkinType;

// A picture shrunk to Side x Side blocks of averaged colour, laid over the cells' yellow panel:
// roughly what a player tells apart on a small cell.
constexpr int Side = 12;
using Thumbnail = std::array<std::array<float, 3>, Side * Side>;

// Sums the blended colour of the pixels that fall into each block, then divides by the block's
// pixel count. `pixel(x, y)` must return RGBA bytes for every point inside width x height.
// Pictures of different sizes end up as equally sized thumbnails, which is what makes them
// comparable.
template <class Pixel>
Thumbnail Shrink(int width, int height, Pixel pixel) {
  const std::array<float, 3> panel = {230, 190, 90};
  Thumbnail thumb{};
  std::array<int, Side * Side> counts{};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::array<uint8_t, 4> p = pixel(x, y);
      // The order of the integer operations matters: the row is rounded down before it is
      // multiplied by Side. In a 24 x 24 picture, pixel (5, 7) has row 7 * 12 / 24 = 3 and column
      // 5 * 12 / 24 = 2, so it lands in cell 3 * 12 + 2 = 38.
      const size_t cell = static_cast<size_t>(y * Side / height * Side + x * Side / width);
      const float a = p[3] / 255.0f;
      // A fully transparent pixel counts as the panel colour, so whatever RGB is stored under zero
      // alpha cannot make two pictures look different.
      for (size_t c = 0; c < 3; ++c) thumb[cell][c] += p[c] * a + panel[c] * (1 - a);
      ++counts[cell];
    }
  // A picture with fewer than Side pixels along an edge leaves some blocks without a pixel;
  // dividing by at least 1 keeps those at 0 instead of NaN.
  for (size_t i = 0; i < thumb.size(); ++i)
    for (float& channel : thumb[i]) channel /= static_cast<float>(std::max(counts[i], 1));
  return thumb;
}

// Reads the sprite's rectangle straight out of its atlas. The uv origin is a fraction of the atlas
// size, so it is scaled back to pixels and rounded, as a plain cast could drop to the pixel
// before. The atlas needs four channels, because the fourth byte is read as alpha.
Thumbnail ShrinkSprite(const engine::Sprite& sprite) {
  const engine::Bitmap& atlas = *sprite.atlas;
  const int x0 = static_cast<int>(std::lround(sprite.uv.x * static_cast<float>(atlas.width)));
  const int y0 = static_cast<int>(std::lround(sprite.uv.y * static_cast<float>(atlas.height)));
  return Shrink(static_cast<int>(sprite.size.x), static_cast<int>(sprite.size.y), [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x0 + x)) *
                      static_cast<size_t>(atlas.channels);
    return std::array<uint8_t, 4>{atlas.pixels[at], atlas.pixels[at + 1], atlas.pixels[at + 2], atlas.pixels[at + 3]};
  });
}

// Takes the whole texture, with rows packed one after another at four bytes per pixel. Pixel (2,
// 1) of a texture 8 wide starts at byte (1 * 8 + 2) * 4 = 40.
Thumbnail ShrinkTexture(const engine::Texture& texture) {
  return Shrink(texture.width(), texture.height(), [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x)) * 4;
    const auto& p = texture.pixels();
    return std::array<uint8_t, 4>{p[at], p[at + 1], p[at + 2], p[at + 3]};
  });
}

// Mean difference per channel, 0 to 255.
float Difference(const Thumbnail& a, const Thumbnail& b) {
  float sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t c = 0; c < 3; ++c) sum += std::abs(a[i][c] - b[i][c]);
  // There are 144 blocks of 3 channels, so the sum is divided by 432. Two thumbnails that differ
  // by 30 in red alone, in every block, score 10.
  return sum / static_cast<float>(a.size() * 3);
}

// Every pair of named thumbnails differs by at least `least`.
void ExpectPairwiseDifferent(const std::map<std::string, Thumbnail>& thumbs, float least, const std::string& what) {
  // The inner loop starts one past the outer one, so a pair is compared once and no thumbnail
  // meets itself. Eight skins make 28 comparisons.
  for (auto a = thumbs.begin(); a != thumbs.end(); ++a)
    for (auto b = std::next(a); b != thumbs.end(); ++b)
      EXPECT_GT(Difference(a->second, b->second), least) << what << " of " << a->first << " and " << b->first;
}

// Loads the catalogue afresh for each test without starting the game scene, and keeps the number
// of complaints logged while loading, so a test can tell a clean load from one with faulty
// records.
class SkinCatalogueContent : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Created after the base set-up, so the count below covers the catalogue load and not the
    // scene preparation.
    testing_support::LogCapture log;
    skins = pluxo::LoadSkinCatalogue(pluxo::SkinManager::SkinDataPath);
    problems = log.Count("[SkinManager]");
  }
  // The returned pointers are borrowed from `skins` and stay valid only while that list keeps its
  // records.
  std::vector<const SkinData*> OfType(SkinType type) const {
    std::vector<const SkinData*> found;
    for (const auto& skin : skins)
      if (skin->Type == type) found.push_back(skin.get());
    return found;
  }

  std::vector<std::shared_ptr<SkinData>> skins;
  size_t problems = 0;
};

TEST_F(SkinCatalogueContent, EveryRecordLoadsAndEachKindHasEnoughSkins) {
  EXPECT_EQ(problems, 0u) << "every record is whole, with its picture";
  EXPECT_GE(OfType(SkinType::Hole).size(), 8u);
  EXPECT_GE(OfType(SkinType::Ball).size(), 8u);
  EXPECT_GE(OfType(SkinType::Player).size(), 4u);
  std::set<int> orders;
  for (const auto& skin : skins)
    EXPECT_TRUE(orders.insert(skin->order).second) << skin->skinName << " shares its order";
  const auto kid = std::find_if(skins.begin(), skins.end(), [](const auto& s) { return s->skinName == "default"; });
  // Must stop the test here, because the iterator is dereferenced in the next checks.
  ASSERT_NE(kid, skins.end()) << "the saved kid skin starts as \"default\"";
  EXPECT_EQ((*kid)->Type, SkinType::Player);
  EXPECT_FALSE((*kid)->questData) << "the first kid is free";
}

TEST_F(SkinCatalogueContent, EveryQuestTypeIsUsedAndEachKindHasAFreeSkin) {
  // Indexing a map with a missing key yields 0, so a quest type or kind that no skin uses fails
  // the minimums below instead of throwing.
  std::map<pluxo::QuestType, int> quests;
  std::map<SkinType, int> free;
  for (const auto& skin : skins) {
    if (skin->questData)
      ++quests[skin->questData->type];
    else
      ++free[skin->Type];
    // The other quest types need a positive value as their target; a rewarded video is exempt from
    // the check.
    if (skin->questData && skin->questData->type != pluxo::QuestType::RewardedVideo) {
      EXPECT_GT(skin->questData->value, 0) << skin->skinName;
    }
  }
  for (auto type : {pluxo::QuestType::MultipleVideoWatch, pluxo::QuestType::ReachLevel, pluxo::QuestType::RewardedVideo,
                    pluxo::QuestType::SpendGem})
    EXPECT_GE(quests[type], 1) << static_cast<int>(type);
  EXPECT_GE(quests[pluxo::QuestType::ReachLevel], 2) << "the third and the fifteenth level have skins to give";
  EXPECT_GE(quests[pluxo::QuestType::RewardedVideo], 2) << "video offers do not repeat";
  for (auto type : {SkinType::Hole, SkinType::Ball, SkinType::Player}) EXPECT_GE(free[type], 1);
}

// The pictures of the cells, and the textures of each kind, tell their skins apart at a glance.
TEST_F(SkinCatalogueContent, EverySkinLooksClearlyDifferentAtCellSize) {
  std::map<std::string, Thumbnail> pictures;
  std::map<SkinType, std::map<std::string, Thumbnail>> textures;
  for (const auto& skin : skins) {
    ASSERT_NE(skin->SkinPanelImage, nullptr) << skin->skinName;
    pictures[skin->skinName] = ShrinkSprite(*skin->SkinPanelImage);
    // Stays null for a skin that is neither a hole nor a ball, since both casts then fail. Such a
    // skin is compared by its cell picture only.
    std::shared_ptr<engine::Texture> texture;
    if (const auto* hole = dynamic_cast<const pluxo::HoleSkinData*>(skin.get())) texture = hole->texture;
    if (const auto* ball = dynamic_cast<const pluxo::BallSkinData*>(skin.get())) texture = ball->texture;
    if (texture) textures[skin->Type][skin->skinName] = ShrinkTexture(*texture);
  }
  ExpectPairwiseDifferent(pictures, 10, "the cell pictures");
  // The hole textures have a lower minimum than the pictures and the ball textures. Textures are
  // compared within their own kind, so a hole may resemble a ball.
  ExpectPairwiseDifferent(textures[SkinType::Hole], 6, "the hole textures");
  ExpectPairwiseDifferent(textures[SkinType::Ball], 10, "the ball textures");
}

// Activating skins in the running game scene reaches the hole, the ball and the kid.
class SkinsInTheGameScene : public GameSceneTest {
 protected:
  // The manager is fetched after StartGame, because the instance comes with the instantiated
  // scene.
  void SetUp() override {
    GameSceneTest::SetUp();
    ASSERT_TRUE(StartGame());
    manager = pluxo::SkinManager::instance;
    ASSERT_NE(manager, nullptr);
  }
  const SkinData* Skin(const std::string& name) const { return manager->GetSkinByName(name); }
  // Follows the controller to its level and ball without null checks, so it may be called only
  // while the game scene is running.
  pluxo::ProtectBall& Character() const { return *pluxo::GameController::Instance->Level->ProtectBall; }

  pluxo::SkinManager* manager = nullptr;
};

TEST_F(SkinsInTheGameScene, TheDefaultsOfTheSceneAreSkinsOfTheCatalogue) {
  // These two checks come first so that the pointer comparisons below cannot pass by matching null
  // with null. Equal pointers mean the very same catalogue record, not just an equal name.
  EXPECT_NE(manager->GetSkinByName(manager->defaultHoleTexture), nullptr);
  EXPECT_NE(manager->GetSkinByName(manager->defaultBallSkin), nullptr);
  EXPECT_EQ(pluxo::SkinManager::GetSavedHoleSkin(), Skin(manager->defaultHoleTexture));
  EXPECT_EQ(pluxo::SkinManager::GetSavedBallSkin(), Skin(manager->defaultBallSkin));
  EXPECT_EQ(pluxo::SkinManager::GetSavedPlayerSkin(), Skin("default"));
}

TEST_F(SkinsInTheGameScene, AHoleSkinDressesTheHolesMaterialAndSetsItsTurningSpeed) {
  const auto& holeMaterial = pluxo::GameController::Instance->ColorController->HoleMaterial;
  ASSERT_TRUE(holeMaterial);
  ASSERT_TRUE(manager->holeAnimation);
  engine::Animation::ClipState* turn = manager->holeAnimation->GetState(pluxo::SkinManager::HoleTurnClip);
  ASSERT_NE(turn, nullptr);
  const auto* disc = manager->holeAnimation->gameObject().GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(disc, nullptr);
  // Both must be the same material object; with a copy, a texture set on the controller's material
  // would not show on the disc.
  EXPECT_EQ(disc->sharedMaterial(), holeMaterial) << "the turning disc wears the material the skin goes on";
  const auto* start = pluxo::SkinManager::GetSavedHoleSkin();
  EXPECT_EQ(holeMaterial->mainTexture, start->texture) << "the colour controller puts the saved skin on at start";
  // Puts on each hole skin in turn over the previous one, so the texture, the speed and the saved
  // name must all be replaced every time. The clip state fetched above is reused, which shows that
  // the speed is changed on that state.
  for (const auto& skin : manager->skinList) {
    const auto* hole = dynamic_cast<const pluxo::HoleSkinData*>(skin.get());
    if (!hole) continue;
    SCOPED_TRACE(hole->skinName);
    pluxo::SkinManager::ActivateSkin(hole);
    EXPECT_EQ(holeMaterial->mainTexture, hole->texture);
    EXPECT_FLOAT_EQ(turn->speed, hole->speedMultiplier);
    EXPECT_EQ(pluxo::SkinManager::CurrentlySavedHoleSkin(), hole->skinName);
  }
  // Lets the scene run after the many changes to check that switching skins has not stopped the
  // turning clip.
  Frames(30);
  EXPECT_TRUE(manager->holeAnimation->IsPlaying(pluxo::SkinManager::HoleTurnClip));
}

// Wears a ball skin first and a kid skin second, which also switches the character's gameplay
// type. The gameplay object is therefore fetched again after each activation, and the cast shows
// which type is now active.
TEST_F(SkinsInTheGameScene, BallAndKidSkinsDressTheCharacter) {
  const auto* beach = dynamic_cast<const pluxo::BallSkinData*>(Skin("Beach"));
  ASSERT_NE(beach, nullptr);
  pluxo::SkinManager::ActivateSkin(beach);
  auto* ball = dynamic_cast<pluxo::BallGameplayType*>(Character().gameplay());
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->DefaultMaterial->mainTexture, beach->texture);
  EXPECT_EQ(pluxo::SkinManager::currentBallSkinData, beach);

  const auto* kidSkin = dynamic_cast<const pluxo::PlayerSkinData*>(Skin("Cherry"));
  ASSERT_NE(kidSkin, nullptr);
  pluxo::SkinManager::ActivateSkin(kidSkin);
  auto* kid = dynamic_cast<pluxo::CocukAdamGameplayType*>(Character().gameplay());
  ASSERT_NE(kid, nullptr);
  // The material holds a float colour and the skin a byte colour, so the former is converted
  // before comparing.
  EXPECT_EQ(engine::Color32::FromColor(kid->DefaultMaterial->color), kidSkin->color);
  EXPECT_EQ(pluxo::SkinManager::CurrentlySavedPlayerSkin(), "Cherry");
  // The fallback of -1 is neither gameplay type, so a value that was never saved cannot pass for
  // the kid's 1.
  EXPECT_EQ(engine::Prefs::GetInt("GAMEPLAY_TYPE", -1), 1);
  Frames(10);
}

// A game started with skins saved by an earlier run wears them from its first frame.
class SavedSkinsAtStartUp : public GameSceneTest {};

// Runs one start per gameplay type: type 0 shows the ball, type 1 the kid. The hole is checked in
// both, but of the other two skins only the one belonging to the active type is compared.
TEST_F(SavedSkinsAtStartUp, TheCharacterAndTheHoleWearTheSavedSkins) {
  struct Case {
    int gameplayType;
    std::string hole, ball, kid;
  } cases[] = {{0, "Lava", "Soccer", "default"}, {1, "Galaxy", "Pearl", "Mint"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameplayType);
    // The preferences are written before StartGame, since the scene has to pick them up while
    // starting; no skin is activated by the test itself.
    engine::Prefs::SetInt("GAMEPLAY_TYPE", c.gameplayType);
    engine::Prefs::SetString("CURRENT_HOLE_SKIN", c.hole);
    engine::Prefs::SetString("CURRENT_BALL_SKIN", c.ball);
    engine::Prefs::SetString("CURRENT_PLAYER_SKIN", c.kid);
    ASSERT_TRUE(StartGame());
    Frames(2);
    // Fetched anew in each round, because the scene of the previous round has been destroyed along
    // with its manager.
    const pluxo::SkinManager* manager = pluxo::SkinManager::instance;
    ASSERT_NE(manager, nullptr);
    const auto* hole = dynamic_cast<const pluxo::HoleSkinData*>(manager->GetSkinByName(c.hole));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(pluxo::GameController::Instance->ColorController->HoleMaterial->mainTexture, hole->texture);
    EXPECT_FLOAT_EQ(manager->holeAnimation->GetState(pluxo::SkinManager::HoleTurnClip)->speed, hole->speedMultiplier);
    pluxo::ProtectBall& character = *pluxo::GameController::Instance->Level->ProtectBall;
    if (c.gameplayType == 0) {
      const auto* skin = dynamic_cast<const pluxo::BallSkinData*>(manager->GetSkinByName(c.ball));
      auto* ball = dynamic_cast<pluxo::BallGameplayType*>(character.gameplay());
      ASSERT_NE(ball, nullptr);
      EXPECT_EQ(ball->DefaultMaterial->mainTexture, skin->texture);
    } else {
      const auto* skin = dynamic_cast<const pluxo::PlayerSkinData*>(manager->GetSkinByName(c.kid));
      auto* kid = dynamic_cast<pluxo::CocukAdamGameplayType*>(character.gameplay());
      ASSERT_NE(kid, nullptr);
      EXPECT_EQ(engine::Color32::FromColor(kid->DefaultMaterial->color), skin->color);
    }
    // Removes this round's scene and runs a frame, so that the next round starts its own game from
    // the newly written preferences.
    scene.Destroy(*root);
    Frames(1);
  }
}

}  // namespace
}  // namespace content_test
