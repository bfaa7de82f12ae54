#pragma once
// A bare running application for one panel at a time: frames of 1/60 s, and the UI update
// raised as the frame loop raises it.

#include "engine/app/Application.h"
#include "game/base/MyEvents.h"

namespace testing_support {

class UiPanelFixture {
 public:
  UiPanelFixture() : App(engine::ApplicationSettings{}) {}

  void RunFrames(int count = 1) {
    for (int i = 0; i < count; ++i) App.RunFrame(1.0f / 60.0f);
  }
  static void UiUpdate(float seconds) { game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {seconds}); }

  engine::Application App;
};

}  // namespace testing_support
