/*
 * Logs lines while a panel loaded from scene text is shown or hidden, and checks what its label
 * ends up holding. Once the scene is loaded, the component is Logger_UI::Instance, and AddLog
 * reaches both the label and the engine log held by the capture. Hiding the panel clears Instance
 * and cuts the path to the label, while the engine log still gets the line.
 */
#include "game/base/Logger_UI.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/templates/TemplateReader.h"
#include "game/core/GameComponents.h"
#include "game/base/MyLogger.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// The panel as a scene file lays it out: the component on the panel, its label on a child.
constexpr const char* LogPanelScene = R"({
  "name": "LogPanelTest",
  "objects": [
    {"name": "LogPanel",
     "components": [{"type": "Logger_UI", "glyphpane": "LogPanel/Label"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "start\n"}]}]}
  ]
})";

class Logger_UITest : public testing::Test {
 protected:
  void SetUp() override {
    // The scene text names its components by type, so the game's types are registered before it is
    // read.
    RegisterGameComponents();
    scene.AddLoaded(engine::TemplateReader::ReadScene(LogPanelScene, "LogPanelTest.scene"));
    panel = scene.Find("LogPanel");
    label = scene.Find("LogPanel/Label")->GetComponent<engine::ui::Text>();
  }

  testing_support::LogCapture log;
  engine::Scene scene;
  engine::GameObject* panel = nullptr;
  engine::ui::Text* label = nullptr;
};

TEST_F(Logger_UITest, EveryLoggedLineIsAppendedToTheLabelWithItsColourTag) {
  ASSERT_EQ(Logger_UI::Instance, panel->GetComponent<Logger_UI>());
  MyLogger::AddLog("map built", MyLogger::LogType::Debug);
  MyLogger::AddLog("slow frame", MyLogger::LogType::Warning);
  MyLogger::AddLog("no map", MyLogger::LogType::Error);
  EXPECT_EQ(label->GetText(),
            "start\n<color=\"white\">map built\n<color=\"yellow\">slow frame\n<color=\"red\">no map\n");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "slow frame"));
}

TEST_F(Logger_UITest, AHiddenPanelStopsShowingLinesButTheEngineLogKeepsThem) {
  panel->SetActive(false);
  EXPECT_EQ(Logger_UI::Instance, nullptr);
  MyLogger::AddLog("while hidden", MyLogger::LogType::Debug);
  EXPECT_EQ(label->GetText(), "start\n");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "while hidden"));

  panel->SetActive(true);
  MyLogger::AddLog("shown again", MyLogger::LogType::Debug);
  // The line logged while hidden is not replayed: the label goes from its start text straight to
  // the new line.
  EXPECT_EQ(label->GetText(), "start\n<color=\"white\">shown again\n");
}

}  // namespace
}  // namespace game
