/*
 * Works out an upper bound on what one level can ask of the scene: the most bits of each kind, and
 * the longest track. Finder's constructor instantiates the piece templates and keeps their lengths
 * and bit counts; Find then runs three passes over those tables, for premade, generated normal and
 * generated bonus levels. The passes share _largest, which Record only raises, so their order does
 * not matter, but the tables must be filled first. Each kind's maximum is taken on its own, so no
 * single level need reach them all at once.
 */
#include "largest_level.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"

namespace content_test {

namespace {

using pluxo::LevelCreator;

// Record adds these three fixed lengths to the pieces of a level: 0.6 + 1.5 + 0.5 = 2.6, so 8
// units of pieces make a track of 10.6.
constexpr float LevelNoPieceLength = 1.5f;
constexpr float StagedGap = 0.6f;
constexpr float LevelFinishOffset = 0.5f;

struct PieceFacts {
  float Length = 0;
  KindCounts Bits;
};

// Instantiates the template into the current scene just long enough to read its LevelPiece. A
// template that yields no piece fails the running test but still returns zero length and no bits,
// so the search goes on.
PieceFacts FactsOf(const engine::ObjectTemplate& t) {
  PieceFacts facts;
  engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(t);
  auto* piece = root ? root->GetComponent<pluxo::LevelPiece>() : nullptr;
  EXPECT_NE(piece, nullptr) << t.path() << " is not a level piece";
  if (piece) {
    facts.Length = piece->Length;
    for (const auto& b : piece->Blueprints) ++facts.Bits[b.Kind];
  }
  if (root) engine::Scene::Current()->Destroy(*root);
  return facts;
}

// A kind that sum lacks starts at 0. Adding {Cube: 4} with times 3 raises Cube by 12.
void AddTo(KindCounts& sum, const KindCounts& more, int times = 1) {
  for (const auto& [kind, n] : more) sum[kind] += n * times;
}

// Works kind by kind: {Cube: 5, Gem: 1} against {Cube: 3, Gem: 2} leaves {Cube: 5, Gem: 2}.
void KeepLargest(KindCounts& largest, const KindCounts& level) {
  for (const auto& [kind, n] : level) largest[kind] = std::max(largest[kind], n);
}

KindCounts ElementwiseMax(const std::vector<PieceFacts>& pieces) {
  KindCounts m;
  for (const auto& p : pieces) KeepLargest(m, p.Bits);
  return m;
}

float LongestPiece(const std::vector<PieceFacts>& pieces) {
  float m = 0;
  for (const auto& p : pieces) m = std::max(m, p.Length);
  return m;
}

// Starts at one digit, so 0 to 9 give 1, 10 gives 2 and INT_MAX gives 10.
int DigitCount(long long n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

class Finder {
 public:
  Finder() {
    auto& db = engine::AssetDatabase::Instance();
    for (size_t d = 0; d < pluxo::DifficultyNames.size(); ++d) {
      const std::string folder = "LevelPieces/" + std::string(pluxo::DifficultyNames[d]);
      for (const engine::ObjectTemplate* t : db.LoadAllTemplates(folder)) {
        _folders[d].push_back(FactsOf(*t));
        // Premade levels name their pieces without a folder, so this table is keyed by the bare
        // name; a name found in two folders keeps the later folder's facts.
        _byName[t->name()] = _folders[d].back();
      }
    }
    for (const engine::ObjectTemplate* t : db.LoadAllTemplates("LevelNoPieces")) _digits.push_back(FactsOf(*t));
    if (const engine::ObjectTemplate* intro = db.LoadTemplate("BonusIntroPiece")) _bonusIntro = FactsOf(*intro);
  }

  LargestLevel Find() {
    FindPremade();
    FindGeneratedNormal();
    FindGeneratedBonus();
    return _largest;
  }

 private:
  // Bits of the level-number piece of a normal level shown with `digits` digits, at most.
  KindCounts NumberBits(int digits) const {
    KindCounts n;
    AddTo(n, ElementwiseMax(_digits), digits);
    return n;
  }

  void Record(const KindCounts& bits, float piecesLength) {
    KeepLargest(_largest.Bits, bits);
    _largest.TrackLength =
        std::max(_largest.TrackLength, StagedGap + LevelNoPieceLength + piecesLength + LevelFinishOffset);
  }

  void FindPremade() {
    for (int variant : {0, 1}) {
      auto& creator = engine::Scene::Current()->CreateObject("LevelCreator").AddComponent<LevelCreator>();
      // Set before Init, so the variant is already in place if Init asks for it.
      creator.LevelDataExperimentValue = [variant] { return variant; };
      creator.Init();
      EXPECT_GT(creator.premadeNormalLevelCount(), 0) << "level data variant " << variant;
      // Bonus levels have negative indices: 3 bonus and 10 normal levels run from -3 to 9.
      for (int level = -creator.premadeBonusLevelCount(); level < creator.premadeNormalLevelCount(); ++level) {
        const pluxo::LevelMeta meta = creator.GetLevelMeta(level);
        // A normal level is shown as its index plus one, so index 9 is shown as 10 and needs two
        // digit pieces.
        KindCounts bits = level < 0 ? _bonusIntro.Bits : NumberBits(DigitCount(level + 1));
        float length = 0;
        for (const auto& p : meta.Pieces) {
          auto it = _byName.find(p.Name);
          EXPECT_NE(it, _byName.end()) << "premade level " << level << " names " << p.Name;
          // The expectation above does not stop the test, so an unknown name is skipped here
          // before the end iterator is read.
          if (it == _byName.end()) continue;
          AddTo(bits, it->second.Bits);
          length += it->second.Length;
        }
        Record(bits, length);
      }
      engine::Scene::Current()->Destroy(creator.gameObject());
    }
  }

  // Every row of the schedule with both position patterns it may use; a pick may repeat a
  // piece, so each position may hold the largest piece of its folder.
  void FindGeneratedNormal() {
    for (const auto& row : LevelCreator::LevelPieceCounts) {
      const int count = row[2];
      // The last level of a row has the most digits; the cap at INT_MAX keeps that to 10.
      const long long lastShown = std::min<long long>(row[1], INT_MAX);
      const std::string_view sample = LevelCreator::LevelDiffSample[static_cast<size_t>(row[3])];
      for (const auto* pattern : {&LevelCreator::BasicLevels, &LevelCreator::AdvancedLevels}) {
        const char used = pattern == &LevelCreator::BasicLevels ? 'b' : 'a';
        // The row's sample string holds 'b' or 'a' for the patterns it can draw; a pattern whose
        // letter is absent is left out of the bound.
        if (sample.find(used) == std::string_view::npos) continue;
        KindCounts bits = NumberBits(DigitCount(lastShown));
        float length = 0;
        for (int i = 0; i < count; ++i) {
          // The pattern's entry for position i is a difficulty index, which selects the folder
          // that position is filled from.
          const auto& folder = _folders[static_cast<size_t>((*pattern)[static_cast<size_t>(i)])];
          AddTo(bits, ElementwiseMax(folder));
          length += LongestPiece(folder);
        }
        Record(bits, length);
      }
    }
  }

  void FindGeneratedBonus() {
    const auto& bonus = _folders[static_cast<size_t>(LevelCreator::BonusDiffIndex)];
    KindCounts bits = _bonusIntro.Bits;
    AddTo(bits, ElementwiseMax(bonus), LevelCreator::BonusLevelPieceCount);
    Record(bits, LongestPiece(bonus) * LevelCreator::BonusLevelPieceCount);
  }

  // Indexed by difficulty in the order of DifficultyNames; the position patterns and
  // BonusDiffIndex use the same indices.
  std::array<std::vector<PieceFacts>, pluxo::DifficultyCount> _folders;
  std::map<std::string, PieceFacts> _byName;
  std::vector<PieceFacts> _digits;
  PieceFacts _bonusIntro;
  LargestLevel _largest;
};

}  // namespace

LargestLevel FindLargestLevel() { return Finder().Find(); }

}  // namespace content_test
