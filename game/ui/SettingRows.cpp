/*
 * Each public function builds one row as a child of the page: a label at the left, then one or two
 * buttons and the text that shows the current value. The pieces are set at fixed distances from
 * the row's left edge, while the row itself gets only a size. What comes back are plain pointers
 * to components the row's objects own, so they must not be used once the page is gone.
 */
#include "game/ui/SettingRows.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::TextAlignment;

constexpr engine::Color LabelColour{0.9f, 0.85f, 0.75f, 1.0f};
constexpr engine::Color ValueColour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr engine::Color ButtonColour{0.42f, 0.34f, 0.22f, 1.0f};
constexpr float RowHeight = 44.0f;

// A child placed from the row's left edge, vertically centred.
GameObject& Place(GameObject& parent, std::string_view name, float left, Vector2 size) {
  GameObject& child = parent.CreateChild(std::string(name));
  auto& rect = child.AddComponent<engine::ui::RectTransform>();
  rect.AnchorMin = rect.AnchorMax = Vector2(0.0f, 0.5f);
  // The offset runs to the child's centre, hence the half width: left 270 and width 70 give 305,
  // and the child covers 270 to 340.
  rect.Offset = Vector2(left + size.x * 0.5f, 0.0f);
  rect.Size = size;
  return child;
}

engine::ui::Text& AddText(GameObject& object, std::string_view text, TextAlignment alignment, engine::Color colour) {
  auto& label = object.AddComponent<engine::ui::Text>();
  label.SetText(std::string(text));
  label.FontSize = 26.0f;
  label.Alignment = alignment;
  label.TextColor = colour;
  return label;
}

GameObject& MakeRow(GameObject& page, std::string_view name, float width, std::string_view label, float labelWidth) {
  GameObject& row = page.CreateChild(std::string(name));
  row.AddComponent<engine::ui::RectTransform>().Size = Vector2(width, RowHeight);
  AddText(Place(row, "Label", 0.0f, Vector2(labelWidth, RowHeight)), label, TextAlignment::MiddleLeft, LabelColour);
  return row;
}

// A tap button whose label is its child, so the text can change without touching the button.
MyItemButton_UI& AddButton(GameObject& row, std::string_view name, float left, float width, std::string_view text,
                           engine::ui::Text** shown = nullptr) {
  // Four units less than the row, so a 40 high button leaves a gap of 2 above and below.
  GameObject& button = Place(row, name, left, Vector2(width, RowHeight - 4.0f));
  auto& image = button.AddComponent<engine::ui::Image>();
  image.Sprite = "Sprites/UI/PanelButton";
  image.TintColor = ButtonColour;
  GameObject& labelObject = button.CreateChild("Label");
  auto& rect = labelObject.AddComponent<engine::ui::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the label over the whole button, which
  // keeps its text centred at any width.
  rect.AnchorMin = Vector2(0.0f);
  rect.AnchorMax = Vector2(1.0f);
  rect.Size = Vector2(0.0f);
  engine::ui::Text& label = AddText(labelObject, text, TextAlignment::MiddleCenter, ValueColour);
  // Asked for only where the text changes later; the - and + buttons leave it out.
  if (shown != nullptr) *shown = &label;
  return button.AddComponent<MyItemButton_UI>();
}

}  // namespace

SettingRows::Row SettingRows::Value(GameObject& page, std::string_view name, std::string_view label) {
  // Across the 620: label 0 to 250, minus 270 to 340, value 350 to 530, plus 540 to 610.
  GameObject& row = MakeRow(page, name, 620.0f, label, 250.0f);
  Row made;
  made.Minus = &AddButton(row, "Minus", 270.0f, 70.0f, "-");
  made.Shown = &AddText(Place(row, "Value", 350.0f, Vector2(180.0f, RowHeight)), "", TextAlignment::MiddleCenter, ValueColour);
  made.Button = &AddButton(row, "Plus", 540.0f, 70.0f, "+");
  return made;
}

SettingRows::Row SettingRows::Switch(GameObject& page, std::string_view name, std::string_view label) {
  GameObject& row = MakeRow(page, name, 620.0f, label, 250.0f);
  Row made;
  // The button covers 270 to 610, the same span as a value row's controls, so both kinds line up.
  // Minus stays null, which tells callers there is only one button.
  made.Button = &AddButton(row, "Switch", 270.0f, 340.0f, "", &made.Shown);
  return made;
}

SettingRows::Row SettingRows::Key(GameObject& page, std::string_view name, std::string_view label) {
  // A narrower row: label 0 to 140, key button 150 to 290.
  GameObject& row = MakeRow(page, name, 300.0f, label, 140.0f);
  Row made;
  made.Button = &AddButton(row, "Key", 150.0f, 140.0f, "", &made.Shown);
  return made;
}

}  // namespace game
