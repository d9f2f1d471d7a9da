/*
 * Builds scene objects from JSON templates and checks that the fields reach the widgets they name.
 * Registration comes first, so that the type names in the JSON can be resolved; Build then parses
 * the text and instantiates it, and the tests look up children by name and read their components.
 * One test covers good values up to the laid-out corners. The others cover bad values, which must
 * be logged while the object is still built and, for a missing sprite or font, still drawn.
 */
#include "engine/ui/ui_components.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

class UiComponentsTest : public testing_support::SceneTest {
 protected:
  // Runs before each test in the same process, so registering the same types repeatedly has to
  // work.
  void SetUp() override { RegisterUiComponents(); }

  // Malformed JSON makes parse throw, so a typing error in a test's template ends that test. The
  // template is a local that is gone on return, so the object built must not depend on it.
  SceneObject* Build(const char* json) {
    ObjectTemplate t("Test/Screen", nlohmann::json::parse(json));
    return AssetDatabase::Instance().Instantiate(t);
  }
};

TEST_F(UiComponentsTest, TemplatesBuildWidgetsByFieldName) {
  SceneObject* root = Build(R"({
    "name": "Screen",
    "components": [{"type": "Canvas", "sortingOrder": 2}],
    "children": [
      {"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40],
         "anchoredPosition": [0, -30]},
        {"type": "Image", "sprite": "gem_pink", "imageType": "Filled", "color": "#FF000080",
         "fillMethod": "Horizontal", "fillAmount": 0.4, "fillOrigin": 1}]},
      {"name": "Caption", "components": [
        {"type": "TextLabel", "text": "<sprite=0>12", "fontSize": 50, "alignment": "LowerRight", "wordWrap": false}]},
      {"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
      {"name": "Grid", "components": [
        {"type": "GridLayoutGroup", "cellSize": [200, 250], "padding": {"top": 8}, "constraintCount": 3}]}
    ]})");
  ASSERT_NE(root, nullptr);
  // The root's own components come from the same list format as those of its children.
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);

  auto* bar = root->transform().Find("Bar")->gameObject().GetComponent<Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->sprite, SpriteLibrary::Instance().Find("gem_pink"));
  // The comparison above would also pass if both sides were null, so the sprite must be shown to
  // exist.
  EXPECT_NE(bar->sprite, nullptr);
  // The colour is RRGGBBAA in hexadecimal, so the final 80 is an alpha of 128.
  EXPECT_EQ(Color32::FromColor(bar->color), Color32(255, 0, 0, 128));
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->fillMethod, Image::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
  EXPECT_EQ(bar->fillOrigin, 1);
  auto* barRect = bar->rectTransform();
  EXPECT_EQ(barRect->anchorMin, Vector2(0, 1));
  EXPECT_EQ(barRect->anchoredPosition(), Vector2(0, -30));
  // Laid out against the real canvas: a strip 30 units below the top edge, full width.
  Canvas* canvas = root->GetComponent<Canvas>();
  // No frame runs here, so the screen size is set and the layout updated by hand before the
  // corners are read.
  canvas->screenSize = {1080, 1920};
  canvas->UpdateLayout();
  Vector3 corners[4];
  barRect->GetWorldCorners(corners);
  // Corner 0 is the bottom left and corner 2 the top right, with y counted up from the bottom of
  // the canvas. Both anchors are at the top, 1920, and the offset of -30 puts the strip's centre
  // at 1890; its height of 40 then spans 1870 to 1910. The anchors run from 0 to 1 across with no
  // extra width, which gives 0 to 1080.
  EXPECT_NEAR(corners[0].x, 0, 1e-3);
  EXPECT_NEAR(corners[2].x, 1080, 1e-3);
  EXPECT_NEAR(corners[2].y, 1910, 1e-3);
  EXPECT_NEAR(corners[0].y, 1870, 1e-3);

  auto* caption = root->transform().Find("Caption")->gameObject().GetComponent<TextLabel>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "<sprite=0>12");
  EXPECT_EQ(caption->alignment, Alignment::LowerRight);
  EXPECT_FALSE(caption->wordWrap);

  auto* button = root->transform().Find("Go")->gameObject().GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable());

  auto* grid = root->transform().Find("Grid")->gameObject().GetComponent<GridLayoutGroup>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->cellSize, Vector2(200, 250));
  // Padding is an object of its own in the JSON, and naming a single side is enough.
  EXPECT_EQ(grid->padding.top, 8);
}

// Three kinds of bad value: a sprite name that is not known, text where a number belongs, and a
// word that is no alignment. Each field keeps its default, here null, 1 and MiddleCenter, and the
// other component on the object is still built.
TEST_F(UiComponentsTest, BadValuesAreLoggedAndLeaveDefaults) {
  testing_support::LogCapture log;
  SceneObject* root = Build(R"({
    "name": "Screen",
    "components": [{"type": "Image", "sprite": "no_such_sprite", "fillAmount": "full"},
                   {"type": "TextLabel", "alignment": "Sideways"}]})");
  ASSERT_NE(root, nullptr);
  auto* img = root->GetComponent<Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->sprite, nullptr);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_TRUE(log.Contains("no_such_sprite"));
  EXPECT_TRUE(log.Contains("fillAmount"));
  auto* label = root->GetComponent<TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->alignment, Alignment::MiddleCenter);
  EXPECT_TRUE(log.Contains("Sideways"));
}

TEST_F(UiComponentsTest, MissingSpriteAndFontStillShowTheirElement) {
  testing_support::LogCapture log;
  SceneObject* root = Build(R"({
    "name": "Screen",
    "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [80, 60]},
                                      {"type": "Image", "sprite": "no_such_icon", "color": "#20A0FF"}]},
      {"name": "Caption", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
                                         {"type": "TextLabel", "text": "Hi", "font": "NoSuchCaptionFont"}]}]})");
  ASSERT_NE(root, nullptr);
  // Building resolves the sprite at once but leaves the font name alone, so one line is expected
  // here and the second comes when the caption fills its mesh.
  EXPECT_EQ(log.lines.size(), 1u) << "the sprite; the font is asked for when the label is laid out";
  UiMesh icon;
  root->transform().Find("Icon")->gameObject().GetComponent<Image>()->PopulateMesh(icon);
  ASSERT_EQ(icon.vertices().size(), 4u) << "a plain rectangle in the image's colour";
  // The 80 by 60 rectangle is centred on its own origin, so it runs from -40 to 40 and from -30 to
  // 30; vertices 0 and 2 are opposite corners.
  EXPECT_EQ(icon.vertices()[0].position, Vector2(-40, -30));
  EXPECT_EQ(icon.vertices()[2].position, Vector2(40, 30));
  // A colour given with six digits is fully opaque.
  EXPECT_EQ(icon.vertices()[0].color, Color32(0x20, 0xA0, 0xFF, 255));
  UiMesh caption;
  root->transform().Find("Caption")->gameObject().GetComponent<TextLabel>()->PopulateMesh(caption);
  // Four vertices for each of the two letters.
  EXPECT_EQ(caption.vertices().size(), 8u) << "two glyphs in the default font";
  // Filling the mesh laid out the caption and so asked for the font, which adds exactly one line
  // to the sprite's.
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.Count("NoSuchCaptionFont"), 1u);
}

}  // namespace
