#pragma once
// A 1280x720 canvas in a scene for the layout, scroll and clipping tests, with a helper that
// adds elements by anchor, offset and size, and one that runs a frame the way the frame loop
// does (input, layout, hooks).

#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutStats.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"

namespace engine::ui::testing_ui {

class UiScreen : public testing::Test {
 protected:
  void SetUp() override {
    input::Input::Reset();
    PointerClaims::Reset();
    Time::Reset();
    root = &scene.CreateObject("UI");
    canvas = &root->AddComponent<Canvas>();
  }
  void TearDown() override {
    input::Input::Reset();
    PointerClaims::Reset();
  }

  RectTransform& Add(GameObject& parent, const char* name, Vector2 size, Vector2 anchor = {0.5f, 0.5f}, Vector2 offset = {0, 0}) {
    GameObject& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.AnchorMin = rect.AnchorMax = anchor;
    rect.Offset = offset;
    rect.Size = size;
    return rect;
  }

  void RunFrame(const input::InputFrame& frame) {
    Time::BeginFrame(1.0f / 60.0f);
    input::Input::Publish(frame);
    layout.LayOutUi();
    scene.RunStarts();
    scene.RunUpdates();
    layout.Render(scene);
  }

  Scene scene;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
  UiLayoutSystem layout;
};

}  // namespace engine::ui::testing_ui
