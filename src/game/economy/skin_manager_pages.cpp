// The skin screen's pages: filling the cells from the catalogue, the two tabs, and rebuilding
// the page after a purchase or a paid video.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_data_view.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_screen_view.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

constexpr int CellsPerRow = 3;
constexpr int ExtraRows = 2;
// The protected character's variant, as the character stores it.
constexpr const char* GameplayTypePrefKey = "GAMEPLAY_TYPE";

// Null stands for both a missing screen object and one that carries no SkinScreenView, so callers
// test a single pointer.
SkinScreenView* ScreenView(const SkinManager& manager) {
  const engine::SceneObject* screen = manager.skinsScreen.get();
  return screen ? screen->GetComponent<SkinScreenView>() : nullptr;
}

// Asks about the whole hierarchy: a screen that is switched on under a hidden parent counts as
// closed.
bool ScreenOpen(const SkinManager& manager) {
  const engine::SceneObject* screen = manager.skinsScreen.get();
  return screen && screen->activeInHierarchy();
}

// Hides the shown cells, then shows every cell of `all` whose skin is of a kind `keep` takes,
// in their order.
template <class Keep>
void ShowCells(std::vector<engine::Ref<SkinDataView>>& shown, const std::vector<engine::Ref<SkinDataView>>& all,
               Keep keep) {
  // Hiding comes first because a cell can belong to the old and the new selection; hidden last, it
  // would vanish from the tab just opened.
  for (auto& ref : shown)
    if (SkinDataView* cell = ref.get()) cell->gameObject().SetActive(false);
  shown.clear();
  // Cells without a skin are passed over, so spare cells stay hidden and remain free for the next
  // fill.
  for (const auto& ref : all)
    if (const SkinDataView* cell = ref.get(); cell && cell->GetSkinData() && keep(cell->GetSkinData()->Type))
      shown.push_back(ref);
  for (auto& ref : shown) ref->gameObject().SetActive(true);
}

}  // namespace

void SkinManager::CollectSkinViews() {
  // Both lists are emptied before the container is looked up, so a missing container leaves no
  // stale cells behind.
  skinViewList.clear();
  activeSkinViewList.clear();
  const engine::Transform* container = skinViewContainer.get();
  if (!container) return;
  std::vector<SkinDataView*> cells;
  container->gameObject().GetComponentsInChildren(cells, /*includeInactive=*/true);
  for (SkinDataView* cell : cells) skinViewList.emplace_back(cell);
}

void SkinManager::OnClickSkinsButton() {
  // A second tap while the page is open would find every cell taken.
  if (ScreenOpen(*this)) return;
  if (game) game->SetTouchEnabled(false);
  LoadSkinViews();
  FilterViewSkinData();
  // Forgets a skin asked for during an earlier visit; a payout without a new request then finds
  // null and does nothing.
  rewardedSkinData = nullptr;
  // Captures nothing and reads both statics when the video pays out, so it serves the skin
  // requested last, not one known at opening time.
  OnSkinRewardedAdWatchedSuccesfuly = [] {
    SkinManager* manager = instance;
    const SkinData* skin = rewardedSkinData;
    if (!manager || !skin) return;
    manager->UnlockActivateAndRefreshSkinPage(skin);
    GameController::OnSkinRewardedShown(skin);
    // Cleared once the skin is handled, so running the callback again cannot unlock and report the
    // same skin twice.
    rewardedSkinData = nullptr;
  };
  // Shown last, so that the cells are already filled when the screen's OnEnable picks its tab.
  if (engine::SceneObject* screen = skinsScreen.get()) screen->SetActive(true);
}

void SkinManager::LoadSkinViews() {
  // Read anew at each fill, because the in-use mark below depends on the variant.
  gameplayAB = engine::Prefs::GetInt(GameplayTypePrefKey, 0);
  for (size_t i = 0; i < skinList.size(); ++i) {
    const SkinData* skin = skinList[i].get();
    SkinDataView* cell = GetAvailableSkinViewTransform();
    if (!cell) {
      engine::Log::Error("[Skin] SkinDataView is null. At count " + std::to_string(i) + ".");
      // Goes on instead of stopping, so each skin left over logs its own line: 20 skins for 18
      // cells give errors at counts 18 and 19.
      continue;
    }
    // Only the record kind that fits the variant can be marked: with variant 1 a ball skin is
    // compared with the current kid skin and never matches, and with variant 2 only a hole skin
    // can match.
    bool isUsing = false;
    if (skin->Type == SkinType::Hole)
      isUsing = skin == currentHoleSkinData;
    else if (gameplayAB == 1)
      isUsing = skin == currentPlayerSkinData;
    else if (gameplayAB == 0)
      isUsing = skin == currentBallSkinData;
    cell->Init(skin, IsSkinUnlocked(skin), false, isUsing);
  }
}

SkinDataView* SkinManager::GetAvailableSkinViewTransform() const {
  // Under a closed screen each cell counts as hidden, so there the missing skin alone tells a free
  // cell from a taken one.
  for (const auto& ref : skinViewList)
    if (SkinDataView* cell = ref.get(); cell && !cell->gameObject().activeInHierarchy() && !cell->GetSkinData())
      return cell;
  return nullptr;
}

void SkinManager::FilterViewSkinData() {
  ShowCells(activeSkinViewList, skinViewList, [](SkinType type) { return type != SkinType::Hole; });
  ResizeSkinViewDataContainer();
}

void SkinManager::FilterViewSkinData(SkinType type) {
  ShowCells(activeSkinViewList, skinViewList, [type](SkinType shown) { return shown == type; });
  ResizeSkinViewDataContainer();
}

void SkinManager::ChangeViewSkinType(SkinType type) {
  if (!instance) return;
  // Player and Ball share the character tab, so both take the second branch.
  if (type == SkinType::Hole)
    instance->FilterViewSkinData(SkinType::Hole);
  else
    instance->FilterViewSkinData();
}

void SkinManager::ResizeSkinViewDataContainer() {
  engine::RectTransform* container = skinViewContainerRect.get();
  const SkinScreenView* view = ScreenView(*this);
  if (!container || !view) return;
  // The cast keeps the started row: 7 cells give 7 / 3 + 2 = 4.33, rounded up to 5 rows, and an
  // empty tab still gets 2.
  const float rows = std::ceil(static_cast<float>(activeSkinViewList.size()) / CellsPerRow + ExtraRows);
  container->sizeDelta.y = view->CellHeight() * rows;
}

void SkinManager::UnlockActivateAndRefreshSkinPage(const SkinData* data) {
  if (!data) return;
  // Unlocking and activating come before the refill, since LoadSkinViews reads the lock state and
  // the skin in use when it fills a cell.
  OnUnlockSkin(data);
  OnActivateSkin(data);
  // Empties the cells, because LoadSkinViews takes only free ones. It also turns level touch on,
  // which is why touch is switched off again at the end.
  OnExitSkinView();
  LoadSkinViews();
  ChangeViewSkinType(data->Type);
  // The page was rebuilt in place; while it stays open the level keeps still behind it.
  if (game && ScreenOpen(*this)) game->SetTouchEnabled(false);
}

void SkinManager::OnExitSkinView() {
  SkinManager* manager = instance;
  if (!manager) return;
  if (manager->game) manager->game->SetTouchEnabled(true);
  if (NewSkinNotification* badge = manager->skinNotification.get()) badge->SetNewSkinCount(0);
  for (auto& ref : manager->skinViewList)
    if (SkinDataView* cell = ref.get()) {
      // A cell has to lose its skin as well as be hidden, or the next fill would not find it free.
      cell->ClearDataView();
      cell->gameObject().SetActive(false);
    }
  manager->activeSkinViewList.clear();
}

void SkinManager::RefreshGemAmount() {
  SkinScreenView* view = ScreenView(*this);
  const PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  if (view && wallet) view->SetGemAmountText(wallet->SavedGemAmount());
}

void SkinManager::ActivateSkin(SkinDataView& view) {
  const SkinData* skin = view.GetSkinData();
  if (!skin) return;
  GameController::OnSkinSelected(skin);
  ActivateSkin(skin);
  // Comes last: closing the screen runs its OnDisable, which clears the cells, the tapped one
  // included. The skin pointer was taken before that.
  if (instance && instance->CloseWindowWhenSelect)
    if (engine::SceneObject* screen = instance->skinsScreen.get()) screen->SetActive(false);
}

}  // namespace pluxo
