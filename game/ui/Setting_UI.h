#pragma once
// The settings panel opened from the control layer. Its first page changes the player's
// settings (volumes, UI scale, control size and opacity, the FPS corner, full screen) with
// - / + buttons and switches; its second lists each action's key: a tap on an action waits for
// the next key (Escape cancels), a key bound elsewhere moves here and a tip says which action
// got the old key instead; a button brings back the default keys. Every change goes to
// GameSettings::Active (keys to KeyBindings::Active) and is announced with Changed, so it
// takes effect at once and is saved. Save (then close, so the save's tip shows over the
// running map), quit (close first, then leave the application) and close stay. One per scene,
// published in Instance; its close turns the control layer back on. The rows are built when
// the panel starts; they refresh in OnUIUpdate while the panel is shown.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/base/MyEvents.h"
#include "game/input/KeyBindings.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"
#include "game/ui/SettingRows.h"
#include "game/ui/SettingValues.h"

namespace game {

class Setting_UI : public PanelOf<Setting_UI> {
  ENGINE_COMPONENT(Setting_UI)

 public:
  enum class Page { Values, Keys };

  Setting_UI() = default;
  Setting_UI(const Setting_UI& other)
      : PanelOf<Setting_UI>(other),
        _myItemButton_UI_Save(other._myItemButton_UI_Save),
        _myItemButton_UI_Quit(other._myItemButton_UI_Quit),
        _valuesPage(other._valuesPage),
        _keysPage(other._keysPage),
        _valuesTab(other._valuesTab),
        _keysTab(other._keysTab),
        _resetKeys(other._resetKeys),
        _notice(other._notice) {}

  void OnSaveButtonClicked();
  void OnQuitButtonClicked();
  void OnCloseButtonClicked() { Hide(); }

  void ShowPage(Page page);
  Page ShownPage() const { return _page; }
  // One step of a value's - (direction < 0) or + button; a switch flips.
  void StepValue(SettingValues::Value value, int direction);
  // Waits for the next key for `action` (shown on its row); Escape cancels.
  void BeginRebind(KeyAction action);
  void ResetKeys();
  std::optional<KeyAction> WaitingFor() const { return _waitingFor; }

  // The buttons the rows were built with (nullptr before the panel started): a value's - or +
  // (a switch's one button for either), an action's key button; and the tip line.
  MyItemButton_UI* StepButton(SettingValues::Value value, int direction) const;
  MyItemButton_UI* KeyButton(KeyAction action) const;
  MyItemButton_UI* ResetKeysButton() const { return _resetKeys.Get(); }
  MyItemButton_UI* PageTab(Page page) const { return page == Page::Keys ? _keysTab.Get() : _valuesTab.Get(); }
  std::string_view Notice() const;
  std::string_view Shown(SettingValues::Value value) const;
  std::string_view ShownKey(KeyAction action) const;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildRows();
  void WirePageButtons();
  void OnUIUpdate(MyEvents::Objs objs);
  void CatchKey();
  void Refresh();
  void SetNotice(std::string_view text, bool warning);

  engine::Weak<MyItemButton_UI> _myItemButton_UI_Save;
  engine::Weak<MyItemButton_UI> _myItemButton_UI_Quit;
  engine::Weak<engine::GameObject> _valuesPage;
  engine::Weak<engine::GameObject> _keysPage;
  engine::Weak<MyItemButton_UI> _valuesTab;
  engine::Weak<MyItemButton_UI> _keysTab;
  engine::Weak<MyItemButton_UI> _resetKeys;
  engine::Weak<engine::ui::Text> _notice;

  std::array<SettingRows::Row, SettingValues::Count> _valueRows{};
  std::array<SettingRows::Row, KeyActionCount> _keyRows{};
  bool _built = false;
  Page _page = Page::Values;
  std::optional<KeyAction> _waitingFor;
};

}  // namespace game
