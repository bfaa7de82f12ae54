/*
 * Drives the settings panel: Start wires the buttons and builds the rows, and from then on taps
 * change the shared GameSettings or KeyBindings and the texts are redrawn from those. The panel
 * keeps no copy of the settings; Refresh reads the active ones each time. A key change spans
 * several updates: BeginRebind stores the action in _waitingFor, then OnUIUpdate, registered while
 * the panel is enabled, polls the input until CatchKey binds a key or Escape cancels. Changing the
 * page, resetting the keys or disabling the panel drops a pending wait.
 */
#include "game/ui/Setting_UI.h"

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/base/SessionFront.h"
#include "game/input/GameSettings.h"
#include "game/ui/PanelText.h"
#include "game/ui/SettingKeys.h"

namespace game {
namespace {

using Value = SettingValues::Value;

constexpr engine::Color TipColour{0.9f, 0.85f, 0.75f, 1.0f};
constexpr engine::Color WarningColour{1.0f, 0.75f, 0.3f, 1.0f};
constexpr engine::Color TabOn{0.62f, 0.48f, 0.28f, 1.0f};
constexpr engine::Color TabOff{0.3f, 0.24f, 0.16f, 1.0f};

// A null text, as rows hold before they are built, reads as empty.
std::string_view TextOf(const engine::ui::Text* text) { return text != nullptr ? std::string_view(text->GetText()) : std::string_view(); }

void Tint(MyItemButton_UI* button, bool on) {
  if (button == nullptr) return;
  if (auto* image = button->GetComponent<engine::ui::Image>()) image->TintColor = on ? TabOn : TabOff;
}

}  // namespace

void Setting_UI::OnSaveButtonClicked() {
  if (SessionFront* session = SessionFront::Instance()) session->Save();
  Hide();
}

void Setting_UI::OnQuitButtonClicked() {
  Hide();
  if (SessionFront* session = SessionFront::Instance()) session->QuitGame();
}

void Setting_UI::ShowPage(Page page) {
  _page = page;
  // Without this, a key pressed on the values page would still be bound to an action picked on the
  // key page.
  _waitingFor.reset();
  if (_valuesPage) _valuesPage->SetActive(page == Page::Values);
  if (_keysPage) _keysPage->SetActive(page == Page::Keys);
  Tint(_valuesTab.Get(), page == Page::Values);
  Tint(_keysTab.Get(), page == Page::Keys);
  // The empty text on the values page clears the last rebind tip.
  SetNotice(page == Page::Keys ? "点击一个动作，再按下新的按键" : "", false);
  Refresh();
}

void Setting_UI::StepValue(Value value, int direction) {
  // At the end of a range Step returns false and nothing is announced: sound volume 1.0 pressed up
  // gives step 11, 1.1 clamped back to 1.0, so no change.
  if (!SettingValues::Step(value, GameSettings::Active(), direction)) return;
  GameSettings::Changed();
  Refresh();
}

void Setting_UI::BeginRebind(KeyAction action) {
  // A tap on another action overwrites this one, so at most one action waits at a time.
  _waitingFor = action;
  SetNotice(fmt::format("请按下「{}」的新按键（Esc 取消）", SettingKeys::Label(action)), false);
  Refresh();
}

void Setting_UI::ResetKeys() {
  // Otherwise the next key pressed would be bound on top of the restored defaults.
  _waitingFor.reset();
  KeyBindings::Active().ResetToDefaults();
  GameSettings::Changed();
  SetNotice("按键已恢复默认", false);
  Refresh();
}

MyItemButton_UI* Setting_UI::StepButton(Value value, int direction) const {
  // Value::Count is not a row; it would index past the end of the array.
  const SettingRows::Row& row = _valueRows[static_cast<std::size_t>(value)];
  return direction < 0 && row.Minus != nullptr ? row.Minus : row.Button;
}

MyItemButton_UI* Setting_UI::KeyButton(KeyAction action) const { return _keyRows[static_cast<std::size_t>(action)].Button; }

std::string_view Setting_UI::Notice() const { return TextOf(_notice.Get()); }

std::string_view Setting_UI::Shown(Value value) const { return TextOf(_valueRows[static_cast<std::size_t>(value)].Shown); }

std::string_view Setting_UI::ShownKey(KeyAction action) const { return TextOf(_keyRows[static_cast<std::size_t>(action)].Shown); }

// The rows, _page and _waitingFor are left out, being run-time state. A new scene reference also
// needs a line in the copy constructor, or a copy starts with it default-constructed.
void Setting_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "_myItemButton_UI_Save", _myItemButton_UI_Save);
  engine::Reference(visitor, "_myItemButton_UI_Quit", _myItemButton_UI_Quit);
  engine::Reference(visitor, "valuesPage", _valuesPage);
  engine::Reference(visitor, "keysPage", _keysPage);
  engine::Reference(visitor, "valuesTab", _valuesTab);
  engine::Reference(visitor, "keysTab", _keysTab);
  engine::Reference(visitor, "resetKeys", _resetKeys);
  engine::Reference(visitor, "notice", _notice);
  VisitPanelFields(visitor);
}

void Setting_UI::OnEnable() {
  Panel_UI::OnEnable();
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Setting_UI::OnUIUpdate>(this));
  // Before Start has run there are no rows, and Start shows the page itself. Later openings begin
  // on the values page, whichever was shown last.
  if (_built) ShowPage(Page::Values);
}

void Setting_UI::OnDisable() {
  // Must name the same event, method and object as the registration in OnEnable.
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Setting_UI::OnUIUpdate>(this));
  _waitingFor.reset();
}

void Setting_UI::Start() {
  Panel_UI::Start();
  if (_myItemButton_UI_Save) _myItemButton_UI_Save->OnItemButtonClicked.Add<&Setting_UI::OnSaveButtonClicked>(this);
  if (_myItemButton_UI_Quit) _myItemButton_UI_Quit->OnItemButtonClicked.Add<&Setting_UI::OnQuitButtonClicked>(this);
  WirePageButtons();
  // Rows come before ShowPage, so that its Refresh has texts to fill.
  BuildRows();
  ShowPage(Page::Values);
}

void Setting_UI::OnDestroy() {
  if (_myItemButton_UI_Save) _myItemButton_UI_Save->OnItemButtonClicked.Remove<&Setting_UI::OnSaveButtonClicked>(this);
  if (_myItemButton_UI_Quit) _myItemButton_UI_Quit->OnItemButtonClicked.Remove<&Setting_UI::OnQuitButtonClicked>(this);
  Panel_UI::OnDestroy();
}

// The rows' buttons, the tabs and the reset button live under this panel and go with it, so
// their handlers are never removed.
void Setting_UI::BuildRows() {
  if (_built) return;
  // Set before the pages are looked up, so the rows are built at most once even when a page is
  // absent.
  _built = true;
  if (engine::GameObject* page = _valuesPage.Get()) {
    for (std::size_t i = 0; i < SettingValues::Count; ++i) {
      const auto value = static_cast<Value>(i);
      // Names follow the enum's order: Value0 is the sound volume, Value5 the frame rate switch.
      // Inserting an enumerator shifts the later names.
      const std::string name = fmt::format("Value{}", i);
      SettingRows::Row& row = _valueRows[i];
      row = SettingValues::IsSwitch(value) ? SettingRows::Switch(*page, name, SettingValues::Label(value))
                                           : SettingRows::Value(*page, name, SettingValues::Label(value));
      // The value is captured by copy, so each handler keeps its own row's value after the loop
      // moves on.
      if (row.Minus != nullptr) row.Minus->OnItemButtonClicked.Add([this, value] { StepValue(value, -1); });
      // On a switch the direction does not matter; Step flips it either way.
      row.Button->OnItemButtonClicked.Add([this, value] { StepValue(value, 1); });
    }
  }
  // Key rows go under the page's List child, not the page. Without it they stay empty and
  // KeyButton returns nullptr.
  engine::GameObject* keys = _keysPage ? _keysPage->FindChild("List") : nullptr;
  if (keys == nullptr) return;
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    _keyRows[i] = SettingRows::Key(*keys, fmt::format("Key{}", i), SettingKeys::Label(action));
    _keyRows[i].Button->OnItemButtonClicked.Add([this, action] { BeginRebind(action); });
  }
}

void Setting_UI::WirePageButtons() {
  if (_valuesTab) _valuesTab->OnItemButtonClicked.Add([this] { ShowPage(Page::Values); });
  if (_keysTab) _keysTab->OnItemButtonClicked.Add([this] { ShowPage(Page::Keys); });
  if (_resetKeys) _resetKeys->OnItemButtonClicked.Add([this] { ResetKeys(); });
}

void Setting_UI::OnUIUpdate(MyEvents::Objs) {
  if (_waitingFor) {
    CatchKey();  // Esc here cancels the rebind and leaves the panel open
  } else if (engine::input::Input::GetKeyDown(engine::input::Key::Escape)) {
    Hide();  // as desktop players expect of a menu
    return;
  }
  // Redrawing on each update also shows settings changed outside this panel.
  Refresh();
}

void Setting_UI::CatchKey() {
  using engine::input::Input;
  // Tested before the other keys, so Escape pressed together with a bindable key still cancels.
  if (Input::GetKeyDown(engine::input::Key::Escape)) {
    _waitingFor.reset();
    SetNotice("已取消", false);
    return;
  }
  const auto key = SettingKeys::PressedKey(Input::Current());
  // A key that may not be bound is ignored and the wait goes on.
  if (!key) return;
  const KeyBindings::Rebinding rebinding = KeyBindings::Active().Rebind(*_waitingFor, *key);
  _waitingFor.reset();
  GameSettings::Changed();
  // Displaced is set when the key belonged to another action: giving U to attack one while defence
  // holds it hands defence the old key, and the tip turns to the warning colour.
  SetNotice(SettingKeys::RebindTip(rebinding, KeyBindings::Active()), rebinding.Displaced.has_value());
}

void Setting_UI::Refresh() {
  const GameSettings& settings = GameSettings::Active();
  for (std::size_t i = 0; i < SettingValues::Count; ++i) {
    PanelText::SetText(_valueRows[i].Shown, SettingValues::Shown(static_cast<Value>(i), settings));
  }
  for (std::size_t i = 0; i < KeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    // An empty optional equals no action, so without a wait each row shows its key.
    const bool waiting = _waitingFor == action;
    PanelText::SetText(_keyRows[i].Shown, waiting ? std::string("请按键") : SettingKeys::KeyLabel(KeyBindings::Active().KeyOf(action)));
  }
}

void Setting_UI::SetNotice(std::string_view text, bool warning) {
  if (!_notice) return;
  PanelText::SetText(_notice.Get(), text);
  // Set on each call, so the warning colour does not stick to the next plain tip.
  _notice->TextColor = warning ? WarningColour : TipColour;
}

}  // namespace game
