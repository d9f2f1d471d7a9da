/*
 * Draws a text input field into an offscreen OpenGL frame and counts pixels of known colours to
 * check where the caret, the selection and the text appear. SetUp builds a backdrop, the field's
 * box and its label, each in a colour far enough from the others to tell them apart. Draw renders
 * the scene, reads the frame back and saves it as a PNG in the temporary folder. The counts read
 * that copy, so they describe the last Draw and not later changes to the field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/platform/text_input_platform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "offscreen_gl.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

constexpr int Width = 540, Height = 960;  // half the reference resolution: 0.5 px per unit

// These turn canvas units, measured from the centre, into pixels: Px(-380) = 270 - 190 = 80.
int Px(float x) { return static_cast<int>(Width / 2 + x * 0.5f); }
// Pixel rows run downwards while canvas y runs up, so Py(40) = 460 lies above Py(-40) = 500.
int Py(float y) { return static_cast<int>(Height / 2 - y * 0.5f); }

constexpr Color32 Backdrop{40, 50, 70, 255};
constexpr Color32 FieldBack{245, 245, 250, 255};
constexpr Color32 Caret{200, 30, 60, 255};
constexpr Color32 Selection{90, 160, 255, 255};
constexpr Color32 Ink{20, 20, 20, 255};

// Alpha is not compared; the tolerance applies to each colour channel separately.
bool Near(Color32 a, Color32 b, int tolerance = 16) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A white field with dark text on a dark backdrop, drawn by the UI renderer into an offscreen frame.
class TextInputFieldScreenshotTest : public ui_testing::UiTest {
 protected:
  std::unique_ptr<ui_testing::OffscreenGl> gl;
  TextInputField* field = nullptr;
  TextLabel* label = nullptr;

  void SetUp() override {
    UiTest::SetUp();
    TextInputPlatform::Install(nullptr);
    gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
    // Skipping in SetUp also keeps the test body from running, so it never meets the field and
    // label pointers that are still null.
    if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
    Image& back = AddImage("Backdrop", {0, 0}, {1080, 1920});
    back.color = Backdrop.ToColor();
    Image& box = AddImage("Field", {0, 0}, {800, 160});
    box.color = FieldBack.ToColor();
    field = &box.gameObject().AddComponent<TextInputField>();
    field->caretColor = Caret.ToColor();
    field->selectionColor = Selection.ToColor();
    field->caretWidth = 8;
    auto& text = AddRect("Text", {0, 0}, {760, 120}, &box.transform()).gameObject().AddComponent<TextLabel>();
    text.fontSize = 60;
    text.alignment = Alignment::MiddleLeft;
    text.color = Ink.ToColor();
    field->textLabel = &text;
    label = &text;
  }

  void Draw(const char* file) {
    UiRenderer renderer;
    gl->Clear(Color::black());
    renderer.OnRender(scene);
    gl->ReadBack();
    std::string path = (std::filesystem::temp_directory_path() / file).string();
    // A failed assertion returns from Draw only; the calling test goes on.
    ASSERT_TRUE(gl->SavePng(path));
    std::cout << "screenshot: " << path << "\n";
  }
  // The right and bottom bounds are excluded. The corners must come top left first: reversed
  // bounds count nothing, and a check for 0 would then pass without looking at a pixel.
  int Count(int x0, int y0, int x1, int y1, Color32 c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(gl->At(x, y), c) ? 1 : 0;
    return n;
  }
};

TEST_F(TextInputFieldScreenshotTest, CaretStandsAfterTheTextAndSelectionLiesBehindIt) {
  field->SetText("Hello");
  field->ActivateInputField();
  Frames(1);
  Draw("pluxo_text_field_caret.png");
  // Five characters have six caret stops, one before each and one at the end.
  ASSERT_EQ(label->layout().caretStops.size(), 6u);
  // The label is centred on the canvas, so its x is the canvas's; the caret stands at the text's end.
  const float end = label->layout().caretStops.back().x;
  // The label is 760 wide and left-aligned, so its text starts near -380.
  EXPECT_GT(end, -300) << "five glyphs lie before the caret";
  const int caretColumn = Px(end);
  // Three columns by 40 rows are 120 pixels, of which more than half must be caret.
  EXPECT_GT(Count(caretColumn - 1, Py(40), caretColumn + 2, Py(-40), Caret), 60) << "a caret column the line's height";
  EXPECT_EQ(Count(Px(end + 40), Py(70), Px(380), Py(-70), Caret), 0) << "nothing after it";
  EXPECT_GT(Count(Px(-380), Py(40), Px(end - 10), Py(-40), Ink), 200) << "the text before it";
  EXPECT_TRUE(Near(gl->At(Px(300), Py(0)), FieldBack));

  field->SetSelection(0, 5);
  Draw("pluxo_text_field_selection.png");
  // The box is 25 pixel rows high, from 467 to 492. Half of its area is enough, since the glyphs
  // cover part of the selection.
  const int area = (Px(end) - Px(-370)) * (Py(-25) - Py(25));
  EXPECT_GT(Count(Px(-370), Py(25), Px(end), Py(-25), Selection), area / 2) << "the selection fills the text's box";
  EXPECT_GT(Count(Px(-380), Py(40), Px(end), Py(-40), Ink), 200) << "the text is drawn over the selection";
  EXPECT_EQ(Count(Px(end + 20), Py(70), Px(380), Py(-70), Selection), 0);
  EXPECT_EQ(Count(0, 0, Width, Height, Caret), 0) << "no caret while text is selected";
}

}  // namespace
