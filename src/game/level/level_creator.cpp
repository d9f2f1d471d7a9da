/*
 * Decides which pieces make up a level, numbered from 0 upward for normal levels and below 0 for
 * bonus ones. Piece templates are loaded first, because Init checks premade levels against their
 * names. GetLevelMeta then answers from the premade levels or goes through the cache file,
 * creating a level by random picks when no usable file exists. The last level that took the cache
 * route is remembered so that the next created one can avoid its pieces.
 */
#include "game/level/level_creator.hpp"

#include <cstdint>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_cache_file.hpp"
#include "game/level/level_records_json.hpp"
#include "game/shared/collection_extensions.hpp"

namespace pluxo {

using engine::Log;

// Each entry is the difficulty index of one piece position: 0 easy, 1 medium, 2 hard. A level uses
// the first entries up to its piece count, so no count in LevelPieceCounts may exceed 10.
const std::array<int, 10> LevelCreator::BasicLevels = {0, 1, 0, 1, 2, 0, 2, 0, 1, 2};
const std::array<int, 10> LevelCreator::AdvancedLevels = {0, 2, 1, 2, 0, 2, 1, 2, 1, 2};
// Each row holds the first level, the end level (exclusive), the piece count and the row of
// LevelDiffSample to use. The ranges join without gaps, so level 10 falls in the third row and
// gets 6 pieces.
const std::array<std::array<int, 4>, 7> LevelCreator::LevelPieceCounts = {{
    {0, 5, 4, 0},
    {5, 10, 5, 0},
    {10, 20, 6, 1},
    {20, 30, 7, 2},
    {30, 40, 8, 3},
    {40, 50, 9, 4},
    {50, 2147483647, 10, 5},
}};
// The character at level % 10 selects the pattern: 'a' takes AdvancedLevels, anything else
// BasicLevels.
const std::array<const char*, 6> LevelCreator::LevelDiffSample = {
    "bbbbbbbbbb", "bbbbabbbbb", "bbabbbbabb", "abbbabbbab", "bababbabab", "bababababa",
};

namespace {

const char* const LevelDataA = "LevelJson/ActualLevelData_A";
const char* const LevelDataC = "LevelJson/ActualLevelData_C";

const std::array<int, 4>* CountsRowFor(int level) {
  for (const auto& row : LevelCreator::LevelPieceCounts)
    if (row[0] <= level && level < row[1]) return &row;
  return nullptr;
}

// Pieces the schedule asks for; a generated level with fewer is incomplete.
size_t ScheduledPieceCount(int level) {
  // A level outside the schedule gets 0, so it never counts as short.
  if (level < 0) return LevelCreator::BonusLevelPieceCount;
  const auto* row = CountsRowFor(level);
  return row ? static_cast<size_t>((*row)[2]) : 0;
}

}  // namespace

void LevelCreator::Awake() { LoadAssets(); }

void LevelCreator::OnEnable() {
  // Loads again only if all three normal pools are empty, so templates already loaded by Awake are
  // kept.
  if (Pieces[0].empty() && Pieces[1].empty() && Pieces[2].empty()) LoadAssets();
}

void LevelCreator::LoadAssets() {
  auto& db = engine::AssetDatabase::Instance();
  // The order must match DifficultyNames, since the position in this array picks the folder name
  // and also becomes the difficulty index stored for each piece.
  std::array<PieceTemplates*, DifficultyCount> folders = {&_easyPieces, &_mediumPieces, &_hardPieces, &_extraPieces,
                                                          &_bonusPieces};
  for (size_t d = 0; d < folders.size(); ++d)
    *folders[d] = db.LoadAllTemplates("LevelPieces/" + std::string(DifficultyNames[d]));
  // Extra and bonus pieces stay out of this array, so normal levels cannot pick them.
  Pieces = {_easyPieces, _mediumPieces, _hardPieces};

  PieceNameToDiffIndex.clear();
  PieceNames.clear();
  size_t total = 0;
  for (auto* folder : folders) total += folder->size();
  PieceNames.reserve(total);
  for (size_t d = 0; d < folders.size(); ++d) {
    for (const auto* piece : *folders[d]) {
      PieceNames.push_back(piece->name());
      // If two folders hold a piece of the same name, the later folder's index wins.
      PieceNameToDiffIndex[piece->name()] = static_cast<int>(d);
    }
  }
}

// Needs the templates loaded beforehand, because premade levels are checked against
// PieceNameToDiffIndex. The counts are zeroed first, so an early return on missing or unusable
// data leaves every level to be generated.
void LevelCreator::Init() {
  _levels.clear();
  _premadeNormalLevelCount = 0;
  _premadeBonusLevelCount = 0;

  // The one read of the experiment value that selects the level data.
  const int variant = LevelDataExperimentValue ? LevelDataExperimentValue() : 0;
  // Only the value 1 selects the C data; any other value, or no callback at all, gives A.
  const char* asset = variant == 1 ? LevelDataC : LevelDataA;
  auto text = engine::AssetDatabase::Instance().LoadText(asset);
  if (!text) {
    Log::Error(std::string("[LevelCreator] No level data at ") + asset + "; every level is generated");
    return;
  }
  std::string error;
  auto data = ParseGameLevelMeta(*text, error);
  if (!data) {
    Log::Error(std::string("[LevelCreator] Level data ") + asset + " is unusable (" + error +
               "); every level is generated");
    return;
  }
  TakePremadeLevels(*data);
}

void LevelCreator::TakePremadeLevels(const GameLevelMeta& data) {
  std::map<int, const LevelMetaFile*> byNumber;
  // A repeated level number keeps its last entry. The pointers refer into data, which must outlive
  // this map.
  for (const auto& level : data.Levels) byNumber[level.Level] = &level;

  // Takes levels start, start + step, ... while they exist and name only loaded pieces. A run
  // stopped by an unknown piece has been reported; its later levels are dropped quietly.
  auto takeRun = [&](int start, int step) {
    int count = 0;
    // The 64-bit counter lets the step past either int limit happen without overflow, and the loop
    // condition then ends the run.
    for (int64_t n = start; n >= INT32_MIN && n <= INT32_MAX; n += step) {
      auto it = byNumber.find(static_cast<int>(n));
      if (it == byNumber.end()) break;
      LevelMeta meta{static_cast<int>(n), {}};
      for (const auto& name : it->second->Pieces) {
        auto diff = PieceNameToDiffIndex.find(name);
        if (diff == PieceNameToDiffIndex.end()) {
          Log::Error("[LevelCreator] Premade level " + std::to_string(n) + " names the unknown piece \"" + name +
                     "\"; it and the premade levels beyond it are generated instead");
          // Drops what is left on this side of zero, so the gap warning below does not report
          // levels already covered by this error.
          std::erase_if(byNumber, [step](const auto& entry) { return (entry.first < 0) == (step < 0); });
          return count;
        }
        meta.Pieces.push_back({name, diff->second});
      }
      _levels[meta.Level] = std::move(meta);
      byNumber.erase(it);
      ++count;
    }
    return count;
  };
  // Normal levels run up from 0 and bonus levels down from -1. With levels 0, 1, 2 and 4 in the
  // data the normal count is 3, and level 4 stays in byNumber for the warning.
  _premadeNormalLevelCount = takeRun(0, 1);
  _premadeBonusLevelCount = takeRun(-1, -1);
  if (!byNumber.empty())
    Log::Warning("[LevelCreator] " + std::to_string(byNumber.size()) +
                 " premade level(s) beyond a gap in the level numbers are ignored, the first is level " +
                 std::to_string(byNumber.begin()->first));
}

LevelMeta LevelCreator::GetLevelMeta(int level) {
  const bool premade = level >= 0 ? level < _premadeNormalLevelCount
                                  : -static_cast<int64_t>(level) < static_cast<int64_t>(_premadeBonusLevelCount);
  if (premade) {
    if (auto it = _levels.find(level); it != _levels.end()) return it->second;
  }
  return GenerateLevelFile(level);
}

LevelMeta LevelCreator::CreateLevel(int level, const std::optional<LevelMeta>& prevLevel) {
  return level < 0 ? CreateBonusLevel(level) : CreateNormalLevel(level, prevLevel);
}

// Draws at random until a piece is found that neither this level nor the previous one uses, up to
// MaxPicksPerPiece draws. After that the last draw is returned even if it is a repeat, so a small
// pool still fills the level. Only an empty pool gives nothing.
std::optional<std::string> LevelCreator::PickPieceName(const PieceTemplates& pool, const LevelMeta& level,
                                                       const std::optional<LevelMeta>& prevLevel) {
  if (pool.empty()) return std::nullopt;
  std::string name;
  for (int pick = 1; pick <= MaxPicksPerPiece; ++pick) {
    name = (*CollectionExtensions::PickRandom(pool))->name();
    if (!IsPieceUsedInLevel(level, name) && !IsPieceUsedInLevel(prevLevel, name)) break;
  }
  return name;
}

LevelMeta LevelCreator::CreateNormalLevel(int level, const std::optional<LevelMeta>& prevLevel) {
  LevelMeta result{level, {}};
  const auto* row = CountsRowFor(level);
  if (!row) return result;
  const auto count = static_cast<size_t>((*row)[2]);
  const auto sampleRow = static_cast<size_t>((*row)[3]);
  // A row was found, so level is not negative and the remainder is a valid index. Level 22 has 7
  // pieces and sample row 2, whose character 2 is 'a', giving difficulties 0, 2, 1, 2, 0, 2, 1;
  // level 23 reads 'b' and gets 0, 1, 0, 1, 2, 0, 2.
  const auto& pattern = LevelDiffSample[sampleRow][level % 10] == 'a' ? AdvancedLevels : BasicLevels;
  std::array<bool, 3> reported{};
  for (size_t i = 0; i < count; ++i) {
    const int d = pattern[i];
    const auto slot = static_cast<size_t>(d);
    auto name = PickPieceName(Pieces[slot], result, prevLevel);
    if (!name) {
      // Several positions can share a difficulty, so an empty pool is reported once per level and
      // its positions are skipped, which leaves the level short.
      if (!reported[slot])
        Log::Error("[LevelCreator] No " + std::string(DifficultyNames[slot]) + " piece to pick for level " +
                   std::to_string(level));
      reported[slot] = true;
      continue;
    }
    result.Pieces.push_back({std::move(*name), d});
  }
  return result;
}

LevelMeta LevelCreator::CreateBonusLevel(int level) {
  LevelMeta result{level, {}};
  for (int i = 0; i < BonusLevelPieceCount; ++i) {
    // No previous level is passed, so a bonus level avoids repeats only within itself.
    auto name = PickPieceName(_bonusPieces, result, std::nullopt);
    if (!name) {
      Log::Error("[LevelCreator] No Bonus piece to pick for level " + std::to_string(level));
      break;
    }
    result.Pieces.push_back({std::move(*name), BonusDiffIndex});
  }
  return result;
}

bool LevelCreator::IsPieceUsedInLevel(const std::optional<LevelMeta>& level, const std::string& pieceName) {
  if (!level || pieceName.empty()) return false;
  for (const auto& piece : level->Pieces)
    if (piece.Name == pieceName) return true;
  return false;
}

// Checks a cached level against the loaded templates: a piece that no longer exists, or that now
// sits in another difficulty folder, makes the record unusable. A level without pieces passes.
bool LevelCreator::ValidateLevel(const LevelMeta& level) const {
  for (const auto& piece : level.Pieces) {
    auto it = PieceNameToDiffIndex.find(piece.Name);
    if (it == PieceNameToDiffIndex.end()) {
      Log::Error("Does not contains " + piece.Name);
      return false;
    }
    if (it->second != piece.DiffIndex) {
      Log::Error("Wrong diff index for: " + piece.Name + ", " + "should be " + std::to_string(it->second) +
                 ", it was " + std::to_string(piece.DiffIndex));
      return false;
    }
  }
  return true;
}

LevelMeta LevelCreator::GenerateLevelFile(int level) {
  const auto path = LevelCacheFile::PathFor(DataFolder, level);
  bool exists = false;
  std::string error;
  std::optional<LevelMeta> cached = LevelCacheFile::Read(path, exists, error);
  if (exists && !cached)
    Log::Error("[LevelCreator] Level cache file " + path.string() + " is unreadable (" + error +
               "); a new level is made");
  // The number inside the record must agree with the one in the file name, or a copied or renamed
  // file would be played as the wrong level.
  if (cached && cached->Level != level) {
    Log::Error("[LevelCreator] Level cache file " + path.string() + " holds level " + std::to_string(cached->Level) +
               ", not " + std::to_string(level) + "; a new level is made");
    cached.reset();
  }

  LevelMeta result;
  if (cached && ValidateLevel(*cached)) {
    // Still the level, as stored; a short one is worth knowing about.
    if (cached->Pieces.size() < ScheduledPieceCount(level))
      Log::Warning("[LevelCreator] Level cache file " + path.string() + " holds " +
                   std::to_string(cached->Pieces.size()) + " pieces, fewer than the " +
                   std::to_string(ScheduledPieceCount(level)) + " the schedule gives level " + std::to_string(level));
    result = std::move(*cached);
  } else {
    result = CreateLevel(level, _lastCreatedLevelMeta);
    // A short level is kept out of the cache, because later calls would read it back and go on
    // using it even after the folders are filled.
    if (result.Pieces.size() < ScheduledPieceCount(level)) {
      Log::Error("[LevelCreator] Level " + std::to_string(level) +
                 " lacks pieces because a piece folder is empty; it is played but not cached");
    } else if (!LevelCacheFile::Write(path, result, error)) {
      Log::Error("[LevelCreator] Cannot write level cache file " + path.string() + " (" + error + "); level " +
                 std::to_string(level) + " is played without being cached");
    }
  }
  // Set for cached levels as well as new ones, so the next created level avoids these pieces. What
  // it avoids therefore depends on the order of calls, and premade levels returned by GetLevelMeta
  // do not update it.
  _lastCreatedLevelMeta = result;
  return result;
}

// Builds levels 0 to count - 1 in memory, each avoiding the pieces of the one before. It touches
// neither the cache files nor _lastCreatedLevelMeta, and a count of 0 or less gives no levels.
GameLevelMeta LevelCreator::CreateLevels(int count) {
  GameLevelMeta data;
  std::optional<LevelMeta> prev;
  for (int level = 0; level < count; ++level) {
    LevelMeta meta = CreateLevel(level, prev);
    LevelMetaFile file{meta.Level, {}};
    // Only names are kept; TakePremadeLevels looks the difficulty up again from the loaded
    // folders.
    for (const auto& piece : meta.Pieces) file.Pieces.push_back(piece.Name);
    data.Levels.push_back(std::move(file));
    prev = std::move(meta);
  }
  return data;
}

}  // namespace pluxo
