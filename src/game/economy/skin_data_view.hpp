#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/text_label.hpp"

namespace engine {
struct Sprite;
}

namespace pluxo {

struct SkinData;

// One cell of the skin screen's grid: the skin's picture, a padlock while it is locked, and a
// caption that says what a tap does ("USING", "SELECT" or how to unlock it).
class SkinDataView : public engine::Component, public engine::PointerClickHandler {
 public:
  static constexpr const char* UsingText = "USING";
  static constexpr const char* SelectText = "SELECT";
  static constexpr const char* LockedText = "LOCKED";
  static constexpr const char* AdNotReadyText = "Ad is not ready yet. Try again later.";
  static constexpr const char* NotEnoughGemText = "You don't have enough gem!";

  // Scene-set values.
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Image> previewImage;
  engine::Ref<engine::TextLabel> infoText;
  const engine::Sprite* yellowPanel = nullptr;
  const engine::Sprite* greenPanel = nullptr;

  const SkinData* data = nullptr;
  bool isUnlocked = true;
  bool isNew = false;
  bool isUsing = false;
  std::function<void()> OnClickSkinDataView;

  void Init(const SkinData* skin, bool unlocked, bool isNewSkin, bool using_);
  // Draws the cell for its skin and state.
  void Render();
  // Empties the cell: no skin, no picture, an empty caption.
  void ClearDataView();
  const SkinData* GetSkinData() const { return data; }
  // How the locked skin is unlocked, as its caption says it.
  std::string GetUnlockInfoText() const;

  void OnPointerClick(const engine::PointerEvent& e) override;
  // A cell is hidden whenever it is disabled, so a closed screen leaves no cell showing.
  void OnDisable() override;

 private:
  // A tap on a locked cell: a video for a video skin, a purchase for a gem skin.
  void OnLockedClick();
  void BuyWithGems();
  void PlacePreview();
};

}  // namespace pluxo
