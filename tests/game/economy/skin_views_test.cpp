// The won screen's skin preview and the new-skin badge.
#include <gtest/gtest.h>

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_data.hpp"
#include "scene_fixture.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;

// Fixture for the two views. Only the preview's pop-in and its turning rays need time to pass, so
// the other tests never step the scene.
class SkinViewsTest : public testing_support::SceneTest {
 protected:
  // Added by a member initializer, so the tween system is in the scene before a test body creates
  // a view that starts animations.
  engine::TweenManager& tweens = scene.AddSystem<engine::TweenManager>();

  engine::Image& NewImage(const char* name, engine::Transform& parent) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.transform().SetParent(&parent, false);
    object.AddComponent<engine::RectTransform>();
    return object.AddComponent<engine::Image>();
  }
};

TEST_F(SkinViewsTest, ThePreviewShowsTheSkinsPictureSizedForItsKind) {
  auto& view = scene.CreateObject("Offer").AddComponent<pluxo::RewardSkinView>();
  engine::Image& preview = NewImage("Preview", view.transform());
  view.previewImage = &preview;
  engine::Sprite picture;
  picture.name = "skin_kid_sky";
  struct Case {
    pluxo::SkinType type;
    Vector2 size;
    Vector3 position;
  };
  for (const Case& c :
       {Case{pluxo::SkinType::Player, {104, 104}, {0, 4, 0}}, Case{pluxo::SkinType::Hole, {78, 78}, {-2, 2, 0}},
        Case{pluxo::SkinType::Ball, {78, 78}, {-2, 2, 0}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // GetSkinData hands back the very address given to Init, so the view holds no copy and the
    // skin has to live as long as it is shown.
    pluxo::SkinData skin{"Offered", c.type};
    skin.SkinPanelImage = &picture;
    view.Init(&skin);
    EXPECT_EQ(view.GetSkinData(), &skin);
    EXPECT_EQ(preview.sprite, &picture);
    EXPECT_EQ(preview.gameObject().GetComponent<engine::RectTransform>()->sizeDelta, c.size);
    EXPECT_EQ(preview.transform().localPosition(), c.position);
  }
  // Clearing the skin also empties the picture, so a preview without an offer does not keep the
  // last one.
  view.Init(nullptr);
  EXPECT_EQ(preview.sprite, nullptr);
}

TEST_F(SkinViewsTest, ThePreviewPopsInTurnsItsRaysAndStopsThemWhenHidden) {
  engine::SceneObject& object = scene.CreateObject("Offer");
  // The object is switched off before the view is added, so the rays can be set up first;
  // activation below is what starts the animations.
  object.SetActive(false);
  auto& view = object.AddComponent<pluxo::RewardSkinView>();
  engine::Image& rays = NewImage("Rays", view.transform());
  // The null entry is skipped: one pop-in plus one shake gives the 2 animations expected below,
  // not 3.
  view.risingSuns = {&rays, nullptr};
  rays.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 40));

  object.SetActive(true);
  EXPECT_EQ(view.transform().localScale(), Vector3::zero());
  EXPECT_EQ(rays.transform().localRotation(), engine::Quaternion::identity());
  ASSERT_EQ(view.activeAnimations.size(), 2u) << "the pop-in and one shake for the one set of rays";
  Seconds(0.6);
  EXPECT_NEAR(view.transform().localScale().x, 1, 1e-4);
  EXPECT_TRUE(view.activeAnimations[1].IsActive()) << "the rays turn for half a minute";

  // Hiding empties the list, so a copy of the tween handle is kept to ask afterwards whether the
  // shake was stopped.
  const engine::Tween shake = view.activeAnimations[1];
  object.SetActive(false);
  EXPECT_FALSE(shake.IsActive());
  EXPECT_TRUE(view.activeAnimations.empty());
}

TEST_F(SkinViewsTest, TheBadgeShowsAPositiveCountAndHidesOtherwise) {
  engine::SceneObject& object = scene.CreateObject("Badge");
  auto& badge = object.AddComponent<pluxo::NewSkinNotification>();
  auto& label = scene.CreateObject("Count").AddComponent<engine::TextLabel>();
  label.transform().SetParent(&object.transform(), false);
  badge.text = &label;
  struct Case {
    int count;
    bool shown;
    const char* text;
  };
  // The order matters: 0 and -3 hide the badge without touching the label, so both still read the
  // "2" left by the first case, while the count itself is stored as given.
  for (const Case& c : {Case{2, true, "2"}, Case{0, false, "2"}, Case{-3, false, "2"}, Case{17, true, "17"}}) {
    SCOPED_TRACE(c.count);
    badge.SetNewSkinCount(c.count);
    EXPECT_EQ(badge.NewSkinCount(), c.count);
    EXPECT_EQ(object.activeSelf(), c.shown);
    EXPECT_EQ(label.text, c.text);
  }
}

}  // namespace
