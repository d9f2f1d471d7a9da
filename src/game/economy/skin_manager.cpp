/*
 * Owns the catalogue of skins and decides which are unlocked, worn and offered. Awake loads the
 * records, restores the worn skins from the stored names and grants those whose level is reached;
 * OnDestroy drops the shared pointers into the list. Activating a skin updates the current
 * pointer, the running game and the stored name. After a win, CheckSkinLocks picks the candidates
 * and OnLevelWon puts one in the reward view. The static functions work through `instance`, so
 * Awake must have run before they have any effect on skins.
 */
#include "game/economy/skin_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_catalogue.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

constexpr const char* LogTag = "[SkinManager] ";
// The protected character's stored variant (ProtectBall.GameplayType).
constexpr const char* GameplayTypePrefKey = "GAMEPLAY_TYPE";
// Draws of the after-win video offer before a repeat of the last offer is kept.
constexpr int OfferDraws = 4;

bool HasQuest(const SkinData& skin, QuestType type) { return skin.questData && skin.questData->type == type; }

// Writes only on a change. A key that was never stored reads as DefaultSkinName, so setting that
// name on a fresh store writes nothing.
void SetChangedString(const char* key, std::string_view value) {
  if (engine::Prefs::GetString(key, SkinManager::DefaultSkinName) != value) engine::Prefs::SetString(key, value);
}

// The skin of kind T stored as `name`: `fallback` for "default" and for a name the catalogue
// lacks; nothing for a skin of another kind.
template <class T>
const T* SavedSkin(const SkinManager& manager, const std::string& name, const T* fallback, const char* kind) {
  if (name == SkinManager::DefaultSkinName) return fallback;
  const SkinData* skin = manager.GetSkinByName(name);
  if (!skin) {
    engine::Log::Warning(std::string(LogTag) + "The stored " + kind + " skin \"" + name +
                         "\" is not in the catalogue; the default " + kind + " skin is used");
    return fallback;
  }
  // A name that exists but belongs to another kind gives nullptr here, not the fallback, so
  // callers must be ready for no skin.
  return dynamic_cast<const T*>(skin);
}

// How a log line names the skin that stands in for a missing default.
std::string StandIn(const SkinData* skin) {
  return skin ? "\"" + skin->skinName + "\" stands in" : std::string("there is none to stand in");
}

}  // namespace

SkinManager* SkinManager::instance = nullptr;
// These pointers are borrowed from the skinList of `instance` and stay valid only as long as its
// records do. Null means that no skin of that kind was restored or activated.
const HoleSkinData* SkinManager::currentHoleSkinData = nullptr;
const PlayerSkinData* SkinManager::currentPlayerSkinData = nullptr;
const BallSkinData* SkinManager::currentBallSkinData = nullptr;
std::function<void()> SkinManager::OnSkinRewardedAdWatchedSuccesfuly;
const SkinData* SkinManager::rewardedSkinData = nullptr;

std::string SkinManager::CurrentlySavedHoleSkin() {
  return engine::Prefs::GetString(CurrentHoleSkinPrefKey, DefaultSkinName);
}
void SkinManager::SetCurrentlySavedHoleSkin(std::string_view skinName) {
  SetChangedString(CurrentHoleSkinPrefKey, skinName);
}
std::string SkinManager::CurrentlySavedPlayerSkin() {
  return engine::Prefs::GetString(CurrentPlayerSkinPrefKey, DefaultSkinName);
}
void SkinManager::SetCurrentlySavedPlayerSkin(std::string_view skinName) {
  SetChangedString(CurrentPlayerSkinPrefKey, skinName);
}
std::string SkinManager::CurrentlySavedBallSkin() {
  return engine::Prefs::GetString(CurrentBallSkinPrefKey, DefaultSkinName);
}
void SkinManager::SetCurrentlySavedBallSkin(std::string_view skinName) {
  SetChangedString(CurrentBallSkinPrefKey, skinName);
}
int SkinManager::AmountRewardedVideoWatch() { return engine::Prefs::GetInt(AmountRewardedVideoWatchPrefKey, 0); }
void SkinManager::SetAmountRewardedVideoWatch(int value) {
  if (AmountRewardedVideoWatch() != value) engine::Prefs::SetInt(AmountRewardedVideoWatchPrefKey, value);
}
int SkinManager::RewardedAdSkinOrderIndex() { return engine::Prefs::GetInt(SkinOrderIndexPrefKey, 0); }
void SkinManager::SetRewardedAdSkinOrderIndex(int value) { engine::Prefs::SetInt(SkinOrderIndexPrefKey, value); }

// `instance` and `game` must be set before Init: InitSkins compares `instance` with this object,
// and the level grants read the level from `game`. The first manager to wake keeps the role.
void SkinManager::Awake() {
  if (!instance) instance = this;
  game = GameController::Instance;
  if (auto* container = skinViewContainer.get())
    skinViewContainerRect = container->gameObject().GetComponent<engine::RectTransform>();
  Init();
}

void SkinManager::OnDestroy() {
  // A manager that never became `instance` did not fill the shared pointers in InitSkins and must
  // not clear those of the one that did.
  if (instance != this) return;
  // The records die with this catalogue; nothing may point into it afterwards.
  instance = nullptr;
  currentHoleSkinData = nullptr;
  currentPlayerSkinData = nullptr;
  currentBallSkinData = nullptr;
  rewardedSkinData = nullptr;
  OnSkinRewardedAdWatchedSuccesfuly = nullptr;
}

void SkinManager::Init() {
  gameplayAB = engine::Prefs::GetInt(GameplayTypePrefKey, 0);
  InitSkins();
  // This comes after InitSkins because it walks the list loaded there.
  GiveSkinsThatGainedByReachedLevel();
}

void SkinManager::InitSkins() {
  skinList = LoadSkinCatalogue(SkinDataPath);
  CollectSkinViews();
  // The default names are checked once at start, so that a wrong name is logged together with the
  // skin that will be used instead. Later lookups fall back without this message.
  if (!FindSkin<HoleSkinData>(defaultHoleTexture))
    engine::Log::Error(std::string(LogTag) + "defaultHoleTexture \"" + defaultHoleTexture +
                       "\" is no hole skin of the catalogue; " + StandIn(DefaultHoleSkin()));
  if (!FindSkin<BallSkinData>(defaultBallSkin))
    engine::Log::Error(std::string(LogTag) + "defaultBallSkin \"" + defaultBallSkin +
                       "\" is no ball skin of the catalogue; " + StandIn(DefaultBallSkin()));
  // A second manager stops here; otherwise the shared pointers would refer to its own list and
  // dangle when it goes.
  if (instance != this) return;
  const std::string player = CurrentlySavedPlayerSkin();
  // A stored name that is gone or of another kind gives null. DefaultSkinName is skipped, which
  // leaves the pointer as it was, null on a first start.
  if (player != DefaultSkinName) currentPlayerSkinData = FindSkin<PlayerSkinData>(player);
  const std::string hole = CurrentlySavedHoleSkin();
  if (hole != DefaultSkinName) currentHoleSkinData = FindSkin<HoleSkinData>(hole);
  const std::string ball = CurrentlySavedBallSkin();
  if (ball != DefaultSkinName) currentBallSkinData = FindSkin<BallSkinData>(ball);
}

// Runs at every start and can be repeated: UnlockSkin passes over skins that are already unlocked,
// so the badge does not count them again. A quest value of 10 is met at level 10, not 11.
void SkinManager::GiveSkinsThatGainedByReachedLevel() {
  if (!game) return;
  const int level = game->CurrentLevel();
  for (const auto& skin : skinList)
    if (HasQuest(*skin, QuestType::ReachLevel) && level >= skin->questData->value) UnlockSkin(skin.get());
}

// The unlock is stored under the skin's name, so renaming a record makes its skin count as not yet
// unlocked. Two skins of one name would share the state, which is why the catalogue keeps names
// unique.
std::string SkinManager::UnlockKey(const SkinData& data) { return SkinUnlockedPrefKey + data.skinName; }

bool SkinManager::IsSkinUnlocked(const SkinData* data) const {
  if (!data) return false;
  // The store is asked last: the global switch and a skin without a quest both unlock without any
  // stored value.
  return allSkinsUnlocked || !data->questData || engine::Prefs::GetInt(UnlockKey(*data), 0) == 1;
}

void SkinManager::RaiseNewSkinCount() {
  if (NewSkinNotification* badge = skinNotification.get()) badge->SetNewSkinCount(badge->NewSkinCount() + 1);
}

void SkinManager::UnlockSkin(const SkinData* data) {
  // While allSkinsUnlocked is set this returns early, so nothing is stored and the badge does not
  // move.
  if (!data || IsSkinUnlocked(data)) return;
  // The badge counts only unlocks the store kept; the store logs a failed write.
  if (engine::Prefs::SetInt(UnlockKey(*data), 1)) RaiseNewSkinCount();
}

void SkinManager::OnUnlockSkin(const SkinData* data) {
  if (instance) instance->UnlockSkin(data);
}

const SkinData* SkinManager::GetSkinByName(std::string_view skinName) const {
  for (const auto& skin : skinList)
    if (skin->skinName == skinName) return skin.get();
  return nullptr;
}

template <class T>
const T* SkinManager::FindSkin(std::string_view skinName) const {
  // dynamic_cast of a null pointer is null, so an unknown name and a skin of another kind both
  // come back as nullptr.
  return dynamic_cast<const T*>(GetSkinByName(skinName));
}

// A default that names no skin of its kind falls back to the first skin of that kind, so that
// the hole and the ball always have a look.
const HoleSkinData* SkinManager::DefaultHoleSkin() const {
  if (const auto* hole = FindSkin<HoleSkinData>(defaultHoleTexture)) return hole;
  for (const auto& skin : skinList)
    if (const auto* hole = dynamic_cast<const HoleSkinData*>(skin.get())) return hole;
  return nullptr;
}

const BallSkinData* SkinManager::DefaultBallSkin() const {
  if (const auto* ball = FindSkin<BallSkinData>(defaultBallSkin)) return ball;
  for (const auto& skin : skinList)
    if (const auto* ball = dynamic_cast<const BallSkinData*>(skin.get())) return ball;
  return nullptr;
}

const HoleSkinData* SkinManager::GetSavedHoleSkin() {
  return instance ? SavedSkin(*instance, CurrentlySavedHoleSkin(), instance->DefaultHoleSkin(), "hole") : nullptr;
}

const BallSkinData* SkinManager::GetSavedBallSkin() {
  return instance ? SavedSkin(*instance, CurrentlySavedBallSkin(), instance->DefaultBallSkin(), "ball") : nullptr;
}

// The kid's template is tinted when the character instantiates it (ChangeSkin), which is where
// this engine's templates take their materials.
const PlayerSkinData* SkinManager::GetSavedPlayerSkin() {
  // Three steps are tried: the stored name, a kid record that is itself called DefaultSkinName,
  // then the first kid in the list. Unlike the hole and ball lookups, the default name is searched
  // for as a record here. Null is left when there is no manager or no kid at all.
  if (!instance) return nullptr;
  const std::string name = CurrentlySavedPlayerSkin();
  if (const auto* kid = instance->FindSkin<PlayerSkinData>(name)) return kid;
  const PlayerSkinData* fallback = instance->FindSkin<PlayerSkinData>(DefaultSkinName);
  for (size_t i = 0; !fallback && i < instance->skinList.size(); ++i)
    fallback = dynamic_cast<const PlayerSkinData*>(instance->skinList[i].get());
  engine::Log::Warning(std::string(LogTag) + "The stored kid skin \"" + name +
                       "\" is not a kid skin of the catalogue; " +
                       (fallback ? "\"" + fallback->skinName + "\" is used" : std::string("there is none to use")));
  return fallback;
}

const HoleSkinData* SkinManager::GetCurrentSkinData() { return currentHoleSkinData; }

// Makes a skin the worn one. For each kind the current pointer is set first, then the running game
// is told if there is one, and the name is stored last, so that the next start restores it.
void SkinManager::OnActivateSkin(const SkinData* data) {
  if (!data) {
    engine::Log::Warning(std::string(LogTag) + "No skin to activate");
    return;
  }
  engine::Log::Info("[Skin] Skin selected: " + data->skinName);
  switch (data->Type) {
    case SkinType::Ball:
      currentBallSkinData = dynamic_cast<const BallSkinData*>(data);
      if (game) game->ChangeCharacterSkin(*data);
      SetCurrentlySavedBallSkin(data->skinName);
      break;
    case SkinType::Player:
      currentPlayerSkinData = dynamic_cast<const PlayerSkinData*>(data);
      if (game) game->ChangeCharacterSkin(*data);
      SetCurrentlySavedPlayerSkin(data->skinName);
      break;
    case SkinType::Hole:
      ActivateHoleSkin(*data);
      break;
  }
}

void SkinManager::ActivateHoleSkin(const SkinData& data) {
  const auto* hole = dynamic_cast<const HoleSkinData*>(&data);
  // This is set before the test, so a record of the wrong class leaves no current hole skin. The
  // early return then keeps both the texture and the stored name unchanged.
  currentHoleSkinData = hole;
  if (!hole) {
    engine::Log::Error(std::string(LogTag) + "\"" + data.skinName +
                       "\" is no hole skin record; the hole keeps its look");
    return;
  }
  if (game) game->SetHoleTexture(hole->texture);
  if (engine::Animation* animation = holeAnimation.get()) {
    if (engine::Animation::ClipState* turn = animation->GetState(HoleTurnClip))
      turn->speed = hole->speedMultiplier;
    else
      engine::Log::Warning(std::string(LogTag) + "holeAnimation has no clip \"" + HoleTurnClip + "\"");
  }
  // A missing animation or clip does not stop the choice from being saved.
  SetCurrentlySavedHoleSkin(hole->skinName);
}

void SkinManager::ActivateSkin(const SkinData* data) {
  if (instance) instance->OnActivateSkin(data);
}

void SkinManager::ActivateSkin(RewardSkinView& view) {
  // The selection is announced before the skin is activated, so listeners run while the previous
  // skin is still the current one.
  GameController::OnSkinSelected(view.data);
  ActivateSkin(view.data);
}

// Lists the locked skins that may be offered after a win; an empty list means no offer. A returned
// list holds skins of a single quest type, and OnLevelWon relies on this when it looks at the
// first entry alone.
std::vector<const SkinData*> SkinManager::CheckSkinLocks() {
  std::vector<const SkinData*> candidates;
  if (!instance || !instance->game) return candidates;
  const int level = instance->game->CurrentLevel();
  // The 64-bit sum keeps level + 1 from overflowing at the largest int.
  const int64_t shown = static_cast<int64_t>(level) + 1;
  // With `upToShown` set, skins whose quest value lies beyond the shown level are left out.
  auto locked = [&](QuestType type, bool upToShown) {
    std::vector<const SkinData*> found;
    for (const auto& skin : instance->skinList)
      if (HasQuest(*skin, type) && !instance->IsSkinUnlocked(skin.get()) &&
          (!upToShown || skin->questData->value <= shown))
        found.push_back(skin.get());
    return found;
  };
  // Level 5 offers video skins, and level 2 offers level skins with a value up to 3. Other levels
  // go by the shown number: level 9 shows 10 and offers video skins, while level 4 shows 5, which
  // is below 6, and offers none.
  if (level == 5) return locked(QuestType::RewardedVideo, false);
  if (level == 2) return locked(QuestType::ReachLevel, true);
  if (shown >= 6 && shown % 5 == 0) {
    // Every third of these stops puts level skins first. Level 14 shows 15, so locked level skins
    // with a value up to 15 are offered; if there are none, the video skins take their place.
    if (shown % 15 == 0) {
      candidates = locked(QuestType::ReachLevel, true);
      if (!candidates.empty()) return candidates;
    }
    return locked(QuestType::RewardedVideo, false);
  }
  return candidates;
}

// `IsSkinUnlocked` is an output that hides the method of the same name. It says whether there is a
// skin to show, which for a video skin is true although the skin is still locked.
void SkinManager::OnLevelWon(RewardSkinView& view, bool& IsSkinUnlocked) {
  const std::vector<const SkinData*> list = CheckSkinLocks();
  IsSkinUnlocked = !list.empty();
  view.gameObject().SetActive(IsSkinUnlocked);
  // Past this line `instance` is not null, because CheckSkinLocks returns an empty list without
  // it.
  if (list.empty()) return;
  if (HasQuest(*list[0], QuestType::RewardedVideo)) {
    const SkinData* drawn = nullptr;
    // Draws again while the result repeats the last offer, up to four times. The limit lets a list
    // of one skin end the loop with a repeat; with two skins and even odds, a repeat gets through
    // once in 16.
    for (int draw = 0; draw < OfferDraws && (!drawn || drawn == instance->lastSkinOffer); ++draw)
      drawn = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    instance->lastSkinOffer = drawn;
    view.data = drawn;
    view.Render();
  } else if (HasQuest(*list[0], QuestType::ReachLevel)) {
    view.data = list[0];
    view.Render();
    // A level skin is granted as soon as it is shown, with no further action by the player. It is
    // the first in the list, so the lowest order comes first and the others wait for a later win.
    OnUnlockSkin(list[0]);
  }
}

void SkinManager::RequestRewardedAd() {
  if (GameController* controller = GameController::Instance) controller->RequestRewardedAd(RewardType::Skin);
}

void SkinManager::BuySkin(const SkinData* data, PlayerManager& wallet, const std::function<void()>& OnSuccessful,
                          const std::function<void()>& OnFailed) {
  // Every refusal logs its reason and calls OnFailed if there is one, so a caller hears back even
  // when the wallet was never asked.
  auto refuse = [&](const std::string& why) {
    engine::Log::Error(std::string(LogTag) + "Cannot buy " + why + "; nothing is spent");
    if (OnFailed) OnFailed();
  };
  // The null test must come first, since the two checks after it read the record. The unlock check
  // keeps a player from paying twice for one skin.
  if (!data) return refuse("no skin");
  if (!HasQuest(*data, QuestType::SpendGem)) return refuse("\"" + data->skinName + "\": it is not sold for gems");
  if (IsSkinUnlocked(data)) return refuse("\"" + data->skinName + "\": it is unlocked already");
  // The unlock key travels with the price, so the wallet has both in one call. The success
  // callback holds references to this function's parameters and is therefore valid only until
  // BuySkin returns.
  wallet.SpendGem(
      data->questData->value, {{UnlockKey(*data), 1}},
      [&] {
        // The badge is raised directly because the unlock is already stored at this point;
        // UnlockSkin would find the skin unlocked and return without counting it.
        RaiseNewSkinCount();
        if (OnSuccessful) OnSuccessful();
      },
      OnFailed);
}

}  // namespace pluxo
