/*
 * Exercises a table that maps an operation name to component methods and calls those registered
 * under it. The fixture creates targets in its own scene and invokes names on its own table.
 * Called methods and the failure handler append to one list, so a test sees calls and failures in
 * a single order.
 */
#include "engine/core/NamedOperations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Scene.h"

using engine::NamedOperations;
using engine::OperationNames;
using testing::ElementsAre;

namespace {

// Shared by the tests in this file, so SetUp empties it; otherwise entries would leak from one
// test into the next.
std::vector<std::string> calls;

class Target : public engine::Component {
  ENGINE_COMPONENT(Target)

 public:
  NamedOperations<int>* Table = nullptr;
  void Hit(int value) {
    calls.push_back(Name() + " " + std::to_string(value));
    // Registering during a call must not run in the same call.
    if (Table != nullptr) Table->Add("hit", *this, &Target::Late);
  }
  void Late(int) { calls.push_back(Name() + " late"); }
  void Break(int) { throw std::runtime_error("broken"); }
};

class NamedOperationsTest : public testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Target& Make(const std::string& name) { return scene.CreateObject(name).AddComponent<Target>(); }
  // The filter accepts every component, so leaving out a disabled target is the table's own doing.
  std::size_t Invoke(std::string_view name, int value) {
    return table.Invoke(
        OperationNames::Intern(name), [](const engine::Component&) { return true; },
        [](const engine::Component& target, const std::exception& error) {
          calls.push_back(target.Name() + " failed: " + error.what());
        },
        value);
  }

  engine::Scene scene;
  NamedOperations<int> table;
};

}  // namespace

TEST_F(NamedOperationsTest, RunsEveryTargetInOrderAndCountsEachPairOnce) {
  Target& a = Make("a");
  Target& b = Make("b");
  table.Add("hit", a, &Target::Hit);
  table.Add("hit", b, &Target::Hit);
  // The same target and method once more: the pair is already known, so the count stays 2 and a
  // runs once.
  table.Add("hit", a, &Target::Hit);
  EXPECT_EQ(Invoke("hit", 3), 2u);
  EXPECT_THAT(calls, ElementsAre("a 3", "b 3"));
  EXPECT_EQ(Invoke("miss", 1), 0u);
}

TEST_F(NamedOperationsTest, DisabledTargetsAreFoundButNotCalledAndDestroyedOnesAreDropped) {
  Target& asleep = Make("asleep");
  Target& gone = Make("gone");
  table.Add("hit", asleep, &Target::Hit);
  table.Add("hit", gone, &Target::Hit);
  asleep.SetEnabled(false);
  scene.Destroy(gone.GetGameObject());
  scene.FlushDestroyed();
  // The disabled target counts as found though it is not called. The destroyed one no longer
  // counts, even before DropDead is run.
  EXPECT_EQ(Invoke("hit", 1), 1u);
  EXPECT_TRUE(calls.empty());
  table.DropDead();
  EXPECT_EQ(table.Entries().size(), 1u);
}

TEST_F(NamedOperationsTest, AThrowingTargetIsReportedAndTheRestStillRunWhileNewOnesWait) {
  Target& broken = Make("broken");
  Target& fine = Make("fine");
  fine.Table = &table;
  table.Add("hit", broken, &Target::Break);
  table.Add("hit", fine, &Target::Hit);
  Invoke("hit", 2);
  EXPECT_THAT(calls, ElementsAre("broken failed: broken", "fine 2"));
  calls.clear();
  // Keeps Hit from registering again. Late, added during the first invocation, now runs last,
  // after the two older entries.
  fine.Table = nullptr;
  Invoke("hit", 4);
  EXPECT_THAT(calls, ElementsAre("broken failed: broken", "fine 4", "fine late"));
}
