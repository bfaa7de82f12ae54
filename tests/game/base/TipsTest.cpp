// The tips front: a formatted tip reaches the plugged sink whole, with its prop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/Tips.h"
#include "tests/support/ResetGameState.h"

namespace {

struct Shown {
  int PropID;
  std::string Text;
  int Seconds;
};
std::vector<Shown> shown;
// The view is copied into a string, because the checks read it after the call that lent it has
// ended.
void Collect(int propID, std::string_view text, int seconds) { shown.push_back({propID, std::string(text), seconds}); }

class TipsTest : public testing::Test {
 protected:
  TipsTest() {
    // The sink and the list are global to the program, so a tip left by an earlier test would
    // upset the count of two.
    testing_support::ResetGameState();
    shown.clear();
    game::Tips::Plug(&Collect);
  }
  ~TipsTest() override { testing_support::ResetGameState(); }
};

TEST_F(TipsTest, AFormattedTipArrivesWholeWithItsPropShortOrLongerThanTheStackBuffer) {
  game::Tips::AddFormatted(5, 2, "{}{}{}={}", "金币", '+', 20, 12345);
  // With the "!" the text is 701 bytes long, against 15 for the first tip.
  const std::string longName(700, 'x');
  game::Tips::AddFormatted(game::Tips::NoProp, 3, "{}!", longName);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].PropID, 5);
  EXPECT_EQ(shown[0].Text, "金币+20=12345");
  EXPECT_EQ(shown[0].Seconds, 2);
  EXPECT_EQ(shown[1].PropID, game::Tips::NoProp);
  EXPECT_EQ(shown[1].Text, longName + "!");
}

}  // namespace
