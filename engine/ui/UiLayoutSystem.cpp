#include "engine/ui/UiLayoutSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/TapBlocker.h"

namespace engine::ui {

void UiLayoutSystem::LayOutUi() {
  PointerClaims::DropLifted(input::Input::Current());
  LayOutCanvases();
  // Taken from the fresh layout, before any hook of the frame can open or close a panel.
  TapBlocker::TakeFrameBlockers();
}

void UiLayoutSystem::Render(const Scene& /*scene*/) { LayOutCanvases(); }

void UiLayoutSystem::LayOutCanvases() {
  const Vector2 screen = input::Input::ScreenSize();
  for (Canvas* canvas : Canvas::EnabledCanvases()) {
    // Each canvas gets one layout per walk, whichever branch it takes.
    if (canvas->ScreenSize() != screen) {
      canvas->SetScreenSize(screen);  // lays out
    } else {
      canvas->Layout();
    }
  }
}

}  // namespace engine::ui
