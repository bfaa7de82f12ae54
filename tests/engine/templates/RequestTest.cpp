/*
 * Checks the two ways a Request can settle. It waits until Deliver or Fail is called, and Failed
 * then tells the outcomes apart.
 */
#include <gtest/gtest.h>

#include "engine/templates/Request.h"

namespace {

TEST(Request, SettlesOnceWithTheDeliveredObjectOrWithAReason) {
  int delivered = 7;
  engine::Request<int> waiting;
  EXPECT_FALSE(waiting.IsSettled());
  EXPECT_FALSE(waiting.Failed());

  engine::Request<int> served;
  served.Deliver(delivered);
  EXPECT_TRUE(served.IsSettled());
  EXPECT_FALSE(served.Failed());
  // Value returns the address of the delivered object, not of a copy, so that object must outlive
  // its readers.
  EXPECT_EQ(served.Value(), &delivered);

  engine::Request<int> refused;
  refused.Fail("Prefabs/Ghost: no such file");
  EXPECT_TRUE(refused.IsSettled());
  EXPECT_TRUE(refused.Failed());
  EXPECT_EQ(refused.Value(), nullptr);
  EXPECT_EQ(refused.Error(), "Prefabs/Ghost: no such file");
}

TEST(Request, AFailureWithoutAReasonDoesNotReadAsStillWaiting) {
  engine::Request<int> refused;
  refused.Fail("");
  EXPECT_TRUE(refused.IsSettled());
  EXPECT_TRUE(refused.Failed());
  EXPECT_FALSE(refused.Error().empty());
}

}  // namespace
