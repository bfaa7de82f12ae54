#pragma once
// The root of the screen-overlay UI: its rectangle is the whole screen, and its scale factor
// multiplies every element's size and offset. Sits on the root object of the UI tree (one per
// game); the UiLayoutSystem hands it the window size and lays the tree out at the start of
// every frame, and it lays the tree out at once when enabled or resized.

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)

 public:
  // The scale factor when ReferenceHeight is 0 ("uiScale").
  float UiScale = 1.0f;
  // When above 0, the scale factor is the screen height over this height, so a layout made
  // for a 720-pixel-high screen keeps its proportions on any screen ("referenceHeight").
  float ReferenceHeight = 0.0f;
  // The player's UI scale, multiplying every canvas's factor (1: as the canvas fits the
  // screen). Set by the run from the settings; the next layout uses it.
  static inline float PlayerScale = 1.0f;

  Vector2 ScreenSize() const { return _screenSize; }
  // Lays the tree out again when the size changed.
  void SetScreenSize(Vector2 size);
  // (screen height / ReferenceHeight, or UiScale) times PlayerScale.
  float ScaleFactor() const;
  PixelRect ScreenRect() const { return PixelRect{_screenSize * 0.5f, _screenSize}; }

  // Places every active element of the tree (see RectTransform).
  void Layout();

  // The first enabled canvas, or nullptr.
  static Canvas* Main() { return _enabled.empty() ? nullptr : _enabled.front(); }
  static std::span<Canvas* const> EnabledCanvases() { return _enabled; }

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 _screenSize{1280.0f, 720.0f};
  static inline std::vector<Canvas*> _enabled;
};

}  // namespace engine::ui
