#include "engine/ui/UiLayoutSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void UiLayoutSystem::LayOutUi() {
  const Vector2 screen = input::Input::ScreenSize();
  for (Canvas* canvas : Canvas::EnabledCanvases()) {
    if (canvas->ScreenSize() != screen) {
      canvas->SetScreenSize(screen);  // lays out
    } else {
      canvas->Layout();
    }
  }
}

}  // namespace engine::ui
