/*
 * Steps input frames and checks the static touch table that MyTouchHandler keeps from them. A node
 * joins the table when its finger or the mouse first appears, takes the newest record each frame
 * while its start point stays fixed, and leaves in the first frame without that pointer. The table
 * cases turn the whole table into text after each frame; the last test compares full records
 * instead.
 */
#include "game/input/MyTouchHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/input/ControlsFixture.h"

namespace game {
namespace {

using engine::input::InputFrame;
using engine::input::TouchPhase;
using testing_controls::Finger;
using testing_controls::Fingers;
using testing_controls::Idle;

constexpr int Mouse = MyTouchHandler::MouseFingerId;

// "id:phase@x,y" per node in table order; the position is the node's start point.
std::string Describe(const MyTouchHandler::Table& table) {
  // Coordinates are cut to whole numbers, so the cases use whole pixels. The record's current
  // position is not part of the text; only the start point is.
  std::string text;
  for (const MyTouchHandler::TouchNode& node : table) {
    if (!text.empty()) text += ' ';
    text += std::to_string(node.touch.FingerId) + ':' + std::to_string(static_cast<int>(node.touch.Phase)) + '@' +
            std::to_string(static_cast<int>(node.touchBeganPosition.x)) + ',' + std::to_string(static_cast<int>(node.touchBeganPosition.y));
    // The start point has a z that the text leaves out, so it is checked here for each node of
    // each frame.
    EXPECT_EQ(node.touchBeganPosition.z, 0.0f);
  }
  return text;
}

struct TableCase {
  const char* Name;
  std::vector<InputFrame> Frames;
  std::vector<std::string> Expected;  // Describe() after each frame
};

class MyTouchHandlerTable : public testing_controls::ControlsFixture, public testing::WithParamInterface<TableCase> {};

TEST_P(MyTouchHandlerTable, TheTableHoldsEachFingerWithTheStartPointItWasFirstSeenAt) {
  // Expected is indexed by the frame number below, so a case with lists of different lengths must
  // stop here.
  ASSERT_EQ(GetParam().Frames.size(), GetParam().Expected.size());
  for (std::size_t i = 0; i < GetParam().Frames.size(); ++i) {
    Step(GetParam().Frames[i]);
    EXPECT_EQ(Describe(MyTouchHandler::TouchDic()), GetParam().Expected[i]) << "frame " << i;
  }
}

// Start points are set once per node. Finger 0 lifts at (100, 100) and is down again at (900, 600)
// in the very next frame; as no frame passed without it, its node lives on with the start 100,100.
// A finger first seen while moving has no known start and gets (-1000, -1000). Order is by arrival
// in the table: finger 2 is listed first in its frame, yet comes after finger 1 and the mouse,
// which were already there.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyTouchHandlerTable,
    testing::Values(
        // Phases: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
        TableCase{"DownMoveLiftKeepsTheDownPointAndIsGoneAFrameLater",
                  {Fingers({{0, 100, 200, TouchPhase::Began}}), Fingers({{0, 150, 260, TouchPhase::Moved}}),
                   Fingers({{0, 150, 260, TouchPhase::Stationary}}), Fingers({{0, 170, 270, TouchPhase::Ended}}), Idle()},
                  {"0:0@100,200", "0:1@100,200", "0:2@100,200", "0:3@100,200", ""}},
        TableCase{"AMouseClickIsFingerMinus100",
                  {Fingers({{Mouse, 40, 50, TouchPhase::Began}}), Fingers({{Mouse, 45, 55, TouchPhase::Stationary}}),
                   Fingers({{Mouse, 45, 55, TouchPhase::Ended}}), Idle()},
                  {"-100:0@40,50", "-100:2@40,50", "-100:3@40,50", ""}},
        TableCase{"AFingerFirstSeenMovingGetsTheFarAwayStart",
                  {Fingers({{3, 500, 500, TouchPhase::Moved}}), Fingers({{3, 510, 500, TouchPhase::Ended}})},
                  {"3:1@-1000,-1000", "3:3@-1000,-1000"}},
        TableCase{"AReusedIdKeepsTheOldNodeAndItsStart",
                  {Fingers({{0, 100, 100, TouchPhase::Began}}), Fingers({{0, 100, 100, TouchPhase::Ended}}),
                   Fingers({{0, 900, 600, TouchPhase::Began}})},
                  {"0:0@100,100", "0:3@100,100", "0:0@100,100"}},
        TableCase{"TheMouseComesAfterTheTouchesAndNodesKeepTheirOrder",
                  {Fingers({{1, 10, 10, TouchPhase::Began}, {Mouse, 30, 30, TouchPhase::Began}}),
                   Fingers({{2, 20, 20, TouchPhase::Began}, {1, 10, 10, TouchPhase::Stationary}, {Mouse, 30, 30, TouchPhase::Stationary}}),
                   Fingers({{2, 20, 20, TouchPhase::Stationary}, {Mouse, 30, 30, TouchPhase::Ended}})},
                  {"1:0@10,10 -100:0@30,30", "1:2@10,10 -100:2@30,30 2:0@20,20", "-100:3@30,30 2:2@20,20"}},
        TableCase{"ACancelledFingerStaysForItsFrame",
                  {Fingers({{0, 60, 60, TouchPhase::Began}}), Fingers({{0, 60, 60, TouchPhase::Canceled}}), Idle()},
                  {"0:0@60,60", "0:4@60,60", ""}},
        TableCase{"NoTouchesAndAnIdleMouseEmptyTheTable", {Fingers({{0, 1, 1, TouchPhase::Began}, {5, 2, 2, TouchPhase::Began}}), Idle()},
                  {"0:0@1,1 5:0@2,2", ""}}),
    [](const testing::TestParamInfo<TableCase>& testCase) { return testCase.param.Name; });

class MyTouchHandlerTest : public testing_controls::ControlsFixture {};

TEST_F(MyTouchHandlerTest, ANodeHoldsTheLatestRecordAndTheMouseRecordHasNothingButIdPositionAndPhase) {
  InputFrame frame = Fingers({{4, 10, 10, TouchPhase::Began}, {Mouse, 70, 80, TouchPhase::Began}});
  Step(frame);
  // Gives the finger a delta and a time as well, so the comparison below covers the fields that
  // the table cases never look at.
  frame.Touches[0] = engine::input::Touch{4, engine::Vector2(15, 12), engine::Vector2(5, 2), 0.4f, TouchPhase::Moved};
  // With Down cleared the second frame no longer reports a fresh press, and the mouse goes from
  // began to stationary.
  frame.Mouse.Down = false;
  Step(frame);
  const MyTouchHandler::TouchNode* finger = MyTouchHandler::TouchDic().Find(4);
  ASSERT_NE(finger, nullptr);
  EXPECT_EQ(finger->touch, frame.Touches[0]);
  const MyTouchHandler::TouchNode* mouse = MyTouchHandler::TouchDic().Find(Mouse);
  ASSERT_NE(mouse, nullptr);
  // The mouse record is built from the frame's mouse state, so delta and time stay zero, unlike
  // the finger's record above.
  EXPECT_EQ(mouse->touch, (engine::input::Touch{Mouse, engine::Vector2(70, 80), engine::Vector2(0), 0.0f, TouchPhase::Stationary}));
  // Finger 0 never appeared; neither the other finger nor the mouse may be filed under that id.
  EXPECT_FALSE(MyTouchHandler::TouchDic().ContainsKey(0));
}

}  // namespace
}  // namespace game
