/*
 * Pins down the order and lifetime rules of the static event bus: which handlers a call runs, and
 * what registering or removing does before, during and after it. Named listeners write to one
 * shared trace, so a test compares the trace with the expected order of runs. The rule behind most
 * of the cases is that a call runs the handlers that were listed when it began, whatever they
 * change meanwhile. A randomised test then compares the bus with a plain list, and the last tests
 * cover the typed payload values. The bus keeps its state between tests, so the fixture resets it
 * on both sides.
 */
#include "game/base/MyEvents.h"
#include "tests/support/ResetGameState.h"

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Key = MyEvents::EventKey;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr Key UpdateKey = Key::OnUIUpdate;

// A component stand-in: records its name in a shared trace when its handler runs, then runs
// whatever the test wants it to do from inside the call.
class Listener {
 public:
  // The trace is kept by reference and has to outlive the listener.
  Listener(std::string name, std::vector<std::string>& trace) : _name(std::move(name)), _trace(trace) {}

  // The name is recorded before Action runs, so a handler that throws or makes a nested call still
  // appears at the point where it started.
  void OnEvent(MyEvents::Objs objs) {
    _trace.push_back(_name);
    if (Action) Action(objs);
  }
  void OnOtherEvent(MyEvents::Objs) { _trace.push_back(_name + ".other"); }
  void OnConstEvent(MyEvents::Objs) const { _trace.push_back(_name + ".const"); }

  // Builds a new handler each time. Remove can still find what Regist added, because handlers
  // compare by owner and operation.
  MyEvents::CommonEvent Handler() { return MyEvents::CommonEvent::Bind<&Listener::OnEvent>(this); }
  void Regist(Key key = UpdateKey) { MyEvents::Regist(key, Handler()); }
  void Remove(Key key = UpdateKey) { MyEvents::Remove(key, Handler()); }

  std::function<void(MyEvents::Objs)> Action;

 private:
  std::string _name;
  std::vector<std::string>& _trace;
};

// Free functions have no owner to carry a trace, so they reach the fixture's through this pointer,
// which is set only between SetUp and TearDown.
std::vector<std::string>* freeFunctionTrace = nullptr;
void FreeHandler(MyEvents::Objs) { freeFunctionTrace->push_back("free"); }
void OtherFreeHandler(MyEvents::Objs) { freeFunctionTrace->push_back("other free"); }

class MyEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    freeFunctionTrace = &trace;
  }
  void TearDown() override {
    freeFunctionTrace = nullptr;
    testing_support::ResetGameState();
  }

  // Runs one call and returns the handlers it ran, in order.
  std::vector<std::string> CallOnce(Key key = UpdateKey) {
    // Clearing first limits the result to this call. If a handler throws, nothing is returned, but
    // the member still holds the names recorded up to then.
    trace.clear();
    MyEvents::Call(key, {MyEvents::Value(0.5f)});
    return trace;
  }

  // Declared before the listeners because they are constructed with a reference to it.
  std::vector<std::string> trace;
  Listener a{"A", trace};
  Listener b{"B", trace};
  Listener c{"C", trace};
  Listener d{"D", trace};
};

TEST_F(MyEventsTest, CallRunsHandlersInRegistrationOrderWithTheSamePayload) {
  std::vector<float> seen;
  a.Action = b.Action = [&seen](MyEvents::Objs objs) { seen.push_back(MyEvents::SingleFloat(objs)); };
  b.Regist();
  a.Regist();
  MyEvents::Call(UpdateKey, {MyEvents::Value(0.25f)});
  EXPECT_THAT(trace, ElementsAre("B", "A"));
  EXPECT_THAT(seen, ElementsAre(0.25f, 0.25f));
}

// Calling a key that has no handlers is allowed and runs nothing.
TEST_F(MyEventsTest, CallRunsOnlyTheHandlersOfItsOwnKey) {
  a.Regist(Key::OnRoleUpdate);
  b.Regist(Key::OnUIUpdate);
  EXPECT_THAT(CallOnce(Key::OnRoleUpdate), ElementsAre("A"));
  EXPECT_THAT(CallOnce(Key::OnRoleFixedUpdate), IsEmpty());
  EXPECT_THAT(CallOnce(Key::OnLoginButton_Clicked), IsEmpty());
  EXPECT_THAT(CallOnce(Key::OnGameWorldTimeUpdate), IsEmpty());
}

TEST_F(MyEventsTest, HandlerRegisteredTwiceRunsTwiceAndOneRemoveTakesOneAway) {
  a.Regist();
  a.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "A"));
  a.Remove();
  EXPECT_THAT(CallOnce(), ElementsAre("A"));
}

// The list is A, B, A. Taking the last A leaves A, B, whereas taking the first would leave B, A.
TEST_F(MyEventsTest, RemoveTakesAwayTheLastEqualEntry) {
  a.Regist();
  b.Regist();
  a.Regist();
  a.Remove();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B"));
}

// The key is known because A is registered under it, so a missing handler is ignored. A key
// without any registration throws instead.
TEST_F(MyEventsTest, RemoveOfAHandlerNotInTheListChangesNothingAndRaisesNothing) {
  a.Regist();
  const std::vector<MyEvents::CommonEvent> absent = {
      b.Handler(),                                                // another owner, same operation
      MyEvents::CommonEvent::Bind<&Listener::OnOtherEvent>(&a),  // same owner, another operation
      MyEvents::CommonEvent::Bind<&FreeHandler>(),
  };
  for (const MyEvents::CommonEvent& handler : absent) EXPECT_NO_THROW(MyEvents::Remove(UpdateKey, handler));
  EXPECT_THAT(CallOnce(), ElementsAre("A"));
}

TEST_F(MyEventsTest, HandlersAreEqualExactlyWhenOwnerAndOperationMatch) {
  using E = MyEvents::CommonEvent;
  EXPECT_EQ(E::Bind<&Listener::OnEvent>(&a), E::Bind<&Listener::OnEvent>(&a));
  EXPECT_NE(E::Bind<&Listener::OnEvent>(&a), E::Bind<&Listener::OnEvent>(&b));
  EXPECT_NE(E::Bind<&Listener::OnEvent>(&a), E::Bind<&Listener::OnOtherEvent>(&a));
  EXPECT_EQ(E::Bind<&FreeHandler>(), E::Bind<&FreeHandler>());
  EXPECT_NE(E::Bind<&FreeHandler>(), E::Bind<&OtherFreeHandler>());
}

TEST_F(MyEventsTest, EveryKindOfBoundOperationRunsAndIsRemovedByBindingItAgain) {
  MyEvents::Regist(UpdateKey, MyEvents::CommonEvent::Bind<&FreeHandler>());
  MyEvents::Regist(UpdateKey, MyEvents::CommonEvent::Bind<&Listener::OnConstEvent>(&a));
  MyEvents::Regist(UpdateKey, MyEvents::CommonEvent::Bind<&Listener::OnOtherEvent>(&b));
  EXPECT_THAT(CallOnce(), ElementsAre("free", "A.const", "B.other"));
  MyEvents::Remove(UpdateKey, MyEvents::CommonEvent::Bind<&FreeHandler>());
  MyEvents::Remove(UpdateKey, MyEvents::CommonEvent::Bind<&Listener::OnConstEvent>(&a));
  MyEvents::Remove(UpdateKey, MyEvents::CommonEvent::Bind<&Listener::OnOtherEvent>(&b));
  EXPECT_THAT(CallOnce(), IsEmpty());
}

// Registering under one key does not make another key known, even for the same handler.
TEST_F(MyEventsTest, RemoveForAKeyNeverRegisteredThrowsTryRemoveNotContainsEvent) {
  a.Regist(Key::OnUIUpdate);
  EXPECT_THAT([&] { a.Remove(Key::OnRoleUpdate); }, ThrowsMessage<std::runtime_error>(StrEq("try remove not contains event")));
}

// Reserving does not count as registering, so Remove still throws as for an unknown key.
TEST_F(MyEventsTest, ReservingRoomRegistersNothingAndLaterHandlersRunAsUsual) {
  MyEvents::Reserve(Key::OnRoleUpdate, 64);
  EXPECT_THAT([&] { a.Remove(Key::OnRoleUpdate); }, ThrowsMessage<std::runtime_error>(StrEq("try remove not contains event")));
  EXPECT_THAT(CallOnce(Key::OnRoleUpdate), IsEmpty());
  b.Regist(Key::OnRoleUpdate);
  a.Regist(Key::OnRoleUpdate);
  b.Regist(Key::OnRoleUpdate);
  // Less room than handlers already there: nothing is lost.
  MyEvents::Reserve(Key::OnRoleUpdate, 1);
  // The list is B, A, B here, and losing its last B gives B, A.
  b.Remove(Key::OnRoleUpdate);
  EXPECT_THAT(CallOnce(Key::OnRoleUpdate), ElementsAre("B", "A"));
  EXPECT_THROW(MyEvents::Reserve(static_cast<Key>(7), 4), std::invalid_argument);
}

// Once a key has been registered, Remove on its empty list stays silent instead of throwing.
TEST_F(MyEventsTest, AKeyStaysKnownAfterItsLastHandlerIsRemoved) {
  a.Regist();
  a.Remove();
  EXPECT_THAT(CallOnce(), IsEmpty());
  EXPECT_NO_THROW(a.Remove());
  a.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A"));
}

// The three operations react differently to such a key: Regist throws invalid_argument, Call runs
// nothing, and Remove throws the same error as for a valid key that was never registered.
TEST_F(MyEventsTest, KeysOutsideTheSevenAreNeverRegistered) {
  for (const Key unknown : {static_cast<Key>(7), static_cast<Key>(-1)}) {
    EXPECT_THROW(a.Regist(unknown), std::invalid_argument);
    EXPECT_THAT(CallOnce(unknown), IsEmpty());
    EXPECT_THAT([&] { a.Remove(unknown); }, ThrowsMessage<std::runtime_error>(StrEq("try remove not contains event")));
  }
}

// C joins the list while A runs, after the call began, so the first call ends with B.
TEST_F(MyEventsTest, HandlerAddedDuringACallFirstRunsInTheNextCall) {
  a.Action = [&](MyEvents::Objs) {
    c.Regist();
    a.Action = nullptr;
  };
  a.Regist();
  b.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B"));
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B", "C"));
}

// C was listed when the first call began, so it runs although A has already removed it. In the
// second call A removes C again, which finds nothing and is ignored.
TEST_F(MyEventsTest, HandlerRemovedDuringACallBeforeItRanStillRunsInThatCall) {
  a.Action = [&](MyEvents::Objs) { c.Remove(); };
  a.Regist();
  b.Regist();
  c.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B", "C"));
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B"));
}

// Taking out an entry in front of the running one must not shift the call's position, or C would
// be passed over.
TEST_F(MyEventsTest, RemovingAHandlerThatAlreadyRanSkipsNoLaterHandler) {
  b.Action = [&](MyEvents::Objs) { a.Remove(); };
  a.Regist();
  b.Regist();
  c.Regist();
  d.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B", "C", "D"));
  EXPECT_THAT(CallOnce(), ElementsAre("B", "C", "D"));
}

// From A, B, A the first Remove takes the trailing A, the second takes the leading one and the
// third finds none left. The trailing A still runs in this call because it was listed at the
// start.
TEST_F(MyEventsTest, RemovesDuringACallTakeTheLastEntriesStillInTheList) {
  a.Regist();
  b.Regist();
  a.Regist();
  b.Action = [&](MyEvents::Objs) {
    a.Remove();
    a.Remove();
    a.Remove();
  };
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B", "A"));
  EXPECT_THAT(CallOnce(), ElementsAre("B"));
}

// The new entry for A was added after the call began, so A does not run a second time in it. The
// list is B, A afterwards, and the second call runs in that order.
TEST_F(MyEventsTest, HandlerThatRemovesAndRegistersItselfRunsOncePerCallAndMovesToTheEnd) {
  a.Action = [&](MyEvents::Objs) {
    a.Remove();
    a.Regist();
  };
  a.Regist();
  b.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "B"));
  EXPECT_THAT(CallOnce(), ElementsAre("B", "A"));
}

// The throw ends the call before C runs, but the removal of A made just before it stays in force,
// so the next call runs B and C.
TEST_F(MyEventsTest, ExceptionFromAHandlerLeavesTheCallAndTheBusWorksAfterwards) {
  b.Action = [&](MyEvents::Objs) {
    b.Action = nullptr;
    a.Remove();
    throw std::runtime_error("handler failed");
  };
  a.Regist();
  b.Regist();
  c.Regist();
  EXPECT_THAT([&] { CallOnce(); }, ThrowsMessage<std::runtime_error>(StrEq("handler failed")));
  // Read from the member because CallOnce threw before it could return the trace.
  EXPECT_THAT(trace, ElementsAre("A", "B"));
  EXPECT_THAT(CallOnce(), ElementsAre("B", "C"));
  // The reset refuses while the bus believes a call is still running.
  EXPECT_NO_THROW(MyEvents::ResetForTests());
}

// The outer A starts a nested call that runs A and B, and then the outer call goes on to its own
// B. The flag makes the nested A return at once, which stops the recursion.
TEST_F(MyEventsTest, NestedCallOfTheSameKeyRunsTheWholeListInside) {
  bool nested = false;
  a.Action = [&](MyEvents::Objs objs) {
    if (nested) return;
    nested = true;
    MyEvents::Call(UpdateKey, objs);
  };
  a.Regist();
  b.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "A", "B", "B"));
}

TEST_F(MyEventsTest, ChangesMadeInsideANestedCallFollowTheRulesOfBothCalls) {
  bool nested = false;
  a.Action = [&](MyEvents::Objs objs) {
    // Runs in the nested A, while both calls are in progress.
    if (nested) {
      b.Remove();
      c.Regist();
      return;
    }
    nested = true;
    MyEvents::Call(UpdateKey, objs);
  };
  a.Regist();
  b.Regist();
  // B was in the list when both calls began; C was added after both began.
  EXPECT_THAT(CallOnce(), ElementsAre("A", "A", "B", "B"));
  a.Action = nullptr;
  EXPECT_THAT(CallOnce(), ElementsAre("A", "C"));
}

// B is removed after the outer call began and before the nested one does, so the nested call runs
// A alone and the outer call still reaches B.
TEST_F(MyEventsTest, NestedCallSkipsAHandlerRemovedBeforeItBeganWhileTheOuterCallStillRunsIt) {
  bool nested = false;
  a.Action = [&](MyEvents::Objs objs) {
    if (nested) return;
    nested = true;
    b.Remove();
    MyEvents::Call(UpdateKey, objs);
  };
  a.Regist();
  b.Regist();
  EXPECT_THAT(CallOnce(), ElementsAre("A", "A", "B"));
  EXPECT_THAT(CallOnce(), ElementsAre("A"));
}

// Long runs of registers and removes, some made from inside a call, against a plain list that
// appends and erases the last equal name: removal leaves gaps that are squeezed out later, and
// the list must still hold the same handlers in the same order after every batch.
struct Churn {
  unsigned Seed;
  int Listeners;
};

// GoogleTest uses this overload to print the parameter, so a failure shows the seed that repeats
// the run.
void PrintTo(const Churn& c, std::ostream* out) { *out << "seed " << c.Seed << ", " << c.Listeners << " listeners"; }

class MyEventsChurnTest : public MyEventsTest, public testing::WithParamInterface<Churn> {};

TEST_P(MyEventsChurnTest, ManyRegistsAndRemovesLeaveWhatAPlainListWouldHold) {
  std::vector<std::string> names;
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int i = 0; i < GetParam().Listeners; ++i) {
    names.push_back(std::to_string(i));
    listeners.push_back(std::make_unique<Listener>(names.back(), trace));
  }
  Listener driver{"Z", trace};
  // The driver is registered first and is not among the listeners a batch picks from, so Z stays
  // at the head of both lists. It also makes the key known, so removing a listener that is not
  // listed does not throw.
  driver.Regist();
  std::vector<std::string> model{"Z"};
  std::mt19937 random(GetParam().Seed);

  // Batches 0 to 9 remove in about 3 steps of 10, batches 10 to 19 in about 8 of 10, and the two
  // rates keep alternating in blocks of ten.
  for (int batch = 0; batch < 80; ++batch) {
    // Batches grow the list for a while, then mostly empty it, so gaps pile up past the live entries.
    const unsigned removeOutOf10 = (batch / 10) % 2 == 0 ? 3 : 8;
    const auto applyBatch = [&] {
      for (int step = 0; step < 40; ++step) {
        const std::size_t pick = random() % listeners.size();
        Listener& listener = *listeners[pick];
        const std::string& name = names[pick];
        if (random() % 10 < removeOutOf10) {
          listener.Remove();
          const auto last = std::find(model.rbegin(), model.rend(), name);
          // Turns the reverse iterator into a forward one for the same element. With Z, 1, 2, 1
          // and the name 1, last is at index 3, next(last) is at index 2, and its base is index 3
          // again. The base of last itself would be one past the element. A name that is absent
          // leaves the model unchanged, as Remove does the bus.
          if (last != model.rend()) model.erase(std::next(last).base());
        } else {
          listener.Regist();
          model.push_back(name);
        }
      }
    };
    // Odd batches run inside a call, through the driver's handler, so entries come and go while
    // the bus is walking its list. The action is cleared afterwards so that the comparing call
    // changes nothing.
    if (batch % 2 == 1) {
      driver.Action = [&](MyEvents::Objs) { applyBatch(); };
      CallOnce();
      driver.Action = nullptr;
    } else {
      applyBatch();
    }
    // No listener has an action now, so the trace of one call is the content and order of the
    // bus's list.
    ASSERT_THAT(CallOnce(), ElementsAreArray(model)) << "after batch " << batch;
  }
}

// With one listener, all the picked entries share a name and duplicates dominate. With 300, many
// removes pick a name that is not listed.
INSTANTIATE_TEST_SUITE_P(SeedsAndListenerCounts, MyEventsChurnTest,
                         testing::Values(Churn{1, 1}, Churn{2, 3}, Churn{3, 17}, Churn{4, 300}));

TEST(MyEventsValueTest, AValueReadsBackAsTheKindItHolds) {
  std::vector<std::string> trace;
  Listener owner{"owner", trace};
  const MyEvents::Value values[] = {MyEvents::Value(1.5f), MyEvents::Value(-3), MyEvents::Value(true),
                                    MyEvents::Value(&owner)};
  EXPECT_EQ(values[0].AsFloat(), 1.5f);
  EXPECT_EQ(values[1].AsInt(), -3);
  EXPECT_TRUE(values[2].AsBool());
  EXPECT_EQ(values[3].AsObject<Listener>(), &owner);
}

// Kinds are not converted, even where the number would fit: 2.0f cannot be read as an int, nor 2
// as a float. An object reference also remembers its type, so an int object is refused as float,
// but reading it as const int is accepted.
TEST(MyEventsValueTest, ReadingAValueAsAnotherKindThrows) {
  int object = 0;
  const MyEvents::Value number(2.0f);
  const MyEvents::Value count(2);
  const MyEvents::Value flag(false);
  const MyEvents::Value reference(&object);
  EXPECT_THROW(number.AsInt(), std::runtime_error);
  EXPECT_THROW(count.AsFloat(), std::runtime_error);
  EXPECT_THROW(flag.AsInt(), std::runtime_error);
  EXPECT_THROW(number.AsObject<int>(), std::runtime_error);
  EXPECT_THROW(reference.AsObject<float>(), std::runtime_error);
  EXPECT_EQ(reference.AsObject<const int>(), &object);
}

TEST(MyEventsValueTest, SingleFloatReadsTheOnlyElement) {
  const MyEvents::Value one[] = {MyEvents::Value(0.016f)};
  EXPECT_EQ(MyEvents::SingleFloat(one), 0.016f);
}

// Covers both sides of the required length: an empty payload and one of two floats.
TEST(MyEventsValueTest, SingleFloatRejectsAnyOtherLength) {
  const MyEvents::Value two[] = {MyEvents::Value(1.0f), MyEvents::Value(2.0f)};
  for (const MyEvents::Objs objs : {MyEvents::Objs(), MyEvents::Objs(two)}) {
    EXPECT_THAT([&] { MyEvents::SingleFloat(objs); }, ThrowsMessage<std::runtime_error>(StrEq("objs length not 1")));
  }
}

// The length is right here, so the exception comes from the element's kind; the int 1 is not
// turned into 1.0f.
TEST(MyEventsValueTest, SingleFloatRejectsAnElementThatIsNotAFloat) {
  const MyEvents::Value one[] = {MyEvents::Value(1)};
  EXPECT_THROW(MyEvents::SingleFloat(one), std::runtime_error);
}

}  // namespace
}  // namespace game
