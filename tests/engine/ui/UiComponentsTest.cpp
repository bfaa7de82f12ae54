/*
 * Checks that UI component types survive the way from template text to live objects and back. Two
 * JSON templates are read into object trees, and loaded members are compared with the values
 * written in the text. The same texts then go through read, write, read and write again, and a
 * last test pins down the whole message for a field its type does not declare. Reading creates
 * components by type name, so each test registers the types first.
 */
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {
namespace {

// Every UI type with every field it declares, as a template file writes them.
constexpr const char* Widgets = R"({"name": "UI",
  "components": [{"type": "Canvas", "uiScale": 1.5, "referenceHeight": 720}, {"type": "CanvasGroup", "alpha": 0.25}],
  "children": [
    {"name": "Button",
     "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0.5], "offset": [-10, 20], "size": [30, 40]},
       {"type": "Image", "sprite": "Sprites/UI/Round", "color": [0.5, 0.25, 1, 0.75]},
       {"type": "Button", "interactable": false},
       {"type": "Text", "text": "<color=\"red\">go", "color": [1, 0, 0, 1], "fontSize": 30, "alignment": 4}]},
    {"name": "Name", "components": [{"type": "TextMesh", "text": "hero", "color": [0, 1, 0, 1], "fontSize": 0.3, "alignment": 7}]}
  ]})";

TEST(UiComponents, EveryUiTypeLoadsItsFieldsFromATemplate) {
  RegisterComponents();
  const auto root = TemplateReader::ReadTemplate(Widgets, "Widgets.prefab");
  const Canvas& canvas = *root->GetComponent<Canvas>();
  EXPECT_EQ(canvas.UiScale, 1.5f);
  EXPECT_EQ(canvas.ReferenceHeight, 720.0f);
  EXPECT_EQ(root->GetComponent<CanvasGroup>()->Alpha, 0.25f);
  const GameObject& button = *root->FindChild("Button");
  const RectTransform& rect = *button.GetComponent<RectTransform>();
  // The anchor, offset and size pairs all hold different numbers, so a loader that mixed up two
  // fields or swapped x and y would fail here.
  EXPECT_EQ(rect.AnchorMin, Vector2(1, 0));
  EXPECT_EQ(rect.AnchorMax, Vector2(1, 0.5f));
  EXPECT_EQ(rect.Offset, Vector2(-10, 20));
  EXPECT_EQ(rect.Size, Vector2(30, 40));
  EXPECT_EQ(button.GetComponent<Image>()->Sprite, "Sprites/UI/Round");
  EXPECT_EQ(button.GetComponent<Image>()->TintColor, Color(0.5f, 0.25f, 1, 0.75f));
  EXPECT_FALSE(button.GetComponent<Button>()->Interactable);
  // The raw string keeps the backslashes and JSON then reads \" as a plain quote, so the loaded
  // text holds the tag with bare quotes.
  EXPECT_EQ(button.GetComponent<Text>()->GetText(), "<color=\"red\">go");
  // Alignment is a plain integer in the template: 4 loads as MiddleCenter and the other label's 7
  // as LowerCenter, so renumbering the enum would change what existing templates mean.
  EXPECT_EQ(button.GetComponent<Text>()->Alignment, TextAlignment::MiddleCenter);
  const TextMesh& name = *root->FindChild("Name")->GetComponent<TextMesh>();
  EXPECT_EQ(name.GetText(), "hero");
  // 0.3 has no exact binary form, so this equality holds only when the reader rounds to the same
  // float as the literal.
  EXPECT_EQ(name.FontSize, 0.3f);
  EXPECT_EQ(name.Alignment, TextAlignment::LowerCenter);
}

// A scrolled list of rows and a grid of slots, with every layout field set.
constexpr const char* Lists = R"({"name": "List",
  "components": [{"type": "RectTransform", "size": [300, 200]}, {"type": "RectMask"},
                 {"type": "ScrollRect", "content": "List/Content", "vertical": false, "horizontal": true, "inertia": false,
                  "decelerationRate": 0.5, "wheelStep": 30, "dragThreshold": 4}],
  "children": [
    {"name": "Content",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1]},
       {"type": "VerticalLayoutGroup", "padding": [1, 2, 3, 4], "childAlignment": 4, "spacing": 6, "expandAcross": true},
       {"type": "ContentSizeFitter", "fitWidth": true, "fitHeight": false}],
     "children": [{"name": "Row", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup", "spacing": 2}]}]},
    {"name": "Slots",
     "components": [{"type": "RectTransform"},
       {"type": "GridLayoutGroup", "cellSize": [64, 48], "spacing": [3, 5], "startCorner": 3, "columnCount": 4}]}
  ]})";

TEST(UiComponents, LayoutAndScrollTypesLoadTheirFieldsFromATemplate) {
  RegisterComponents();
  const auto root = TemplateReader::ReadTemplate(Lists, "Lists.prefab");
  const ScrollRect& scroll = *root->GetComponent<ScrollRect>();
  // The template names its target by the path from the root, root included. The target is a child
  // of the object that refers to it, so the link can only be made once that child is built.
  EXPECT_EQ(scroll.Content.Get(), root->FindChild("Content"));
  EXPECT_FALSE(scroll.Vertical);
  EXPECT_TRUE(scroll.Horizontal);
  EXPECT_FALSE(scroll.Inertia);
  EXPECT_EQ(scroll.DecelerationRate, 0.5f);
  EXPECT_EQ(scroll.WheelStep, 30.0f);
  EXPECT_EQ(scroll.DragThreshold, 4.0f);
  EXPECT_NE(root->GetComponent<RectMask>(), nullptr);
  const GameObject& content = *root->FindChild("Content");
  const auto& column = *content.GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(column.Padding, Vector4(1, 2, 3, 4));
  EXPECT_EQ(column.ChildAlignment, TextAlignment::MiddleCenter);
  EXPECT_EQ(column.Spacing, 6.0f);
  EXPECT_TRUE(column.ExpandAcross);
  // One flag is true and the other false, so loading them crosswise would fail.
  EXPECT_TRUE(content.GetComponent<ContentSizeFitter>()->FitWidth);
  EXPECT_FALSE(content.GetComponent<ContentSizeFitter>()->FitHeight);
  EXPECT_EQ(content.FindChild("Row")->GetComponent<HorizontalLayoutGroup>()->Spacing, 2.0f);
  const auto& grid = *root->FindChild("Slots")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid.CellSize, Vector2(64, 48));
  EXPECT_EQ(grid.Spacing, Vector2(3, 5));
  EXPECT_EQ(grid.StartCorner, GridLayoutGroup::Corner::LowerRight);
  EXPECT_EQ(grid.ColumnCount, 4);
}

TEST(UiComponents, WritingALoadedTemplateGivesTheSameTemplateBack) {
  RegisterComponents();
  for (const char* text : {Widgets, Lists}) {
    const auto root = TemplateReader::ReadTemplate(text, "Widgets.prefab");
    const auto written = TemplateWriter::WriteTemplate(*root);
    const auto again = TemplateReader::ReadTemplate(written.dump(), "Written.prefab");
    // Two written forms are compared, not the written form with the source text, so the source's
    // spacing plays no part. Reading the writer's output and writing it again must change nothing.
    EXPECT_EQ(TemplateWriter::WriteTemplate(*again), written);
  }
}

TEST(UiComponents, AnUnknownFieldNamesTheFileTheObjectAndTheField) {
  RegisterComponents();
  try {
    // The bad field sits on a child, so the message has to give the path UI/B and not just the
    // name B.
    TemplateReader::ReadTemplate(R"({"name": "UI", "children": [{"name": "B", "components": [{"type": "RectTransform", "pivot": [0, 0]}]}]})",
                                 "Bad.prefab");
    // Reached only when the read throws nothing.
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(), "Bad.prefab: object 'UI/B': component RectTransform: unknown field 'pivot'");
  }
}

}  // namespace
}  // namespace engine::ui
