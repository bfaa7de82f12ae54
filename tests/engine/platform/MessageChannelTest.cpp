/*
 * Exercises the channel that carries texts, addressed by object name and operation name, to
 * components in a scene. The fixture puts a receiver on the object "Bridge", which registers
 * itself in Awake and notes what reaches it. Some tests run whole frames, in which the receiver's
 * Update posts from a second thread; others post and call DeliverTo themselves. Posting and
 * registering are static calls not tied to the fixture's channel, so engine state is reset before
 * and after each test.
 */
#include "engine/platform/MessageChannel.h"

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/app/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResetEngineState.h"

using engine::platform::MessageChannel;
using testing_support::LogCapture;

namespace {

// Records each text it receives with the thread and the frame stage it arrived in.
class Receiver : public engine::Component {
  ENGINE_COMPONENT(Receiver)

 public:
  struct Arrival {
    std::string Text;
    std::thread::id Thread;
    bool DuringUpdate;
  };

  std::vector<Arrival> Arrivals;
  bool InUpdate = false;
  bool Throw = false;

  void Respond(std::string_view text) {
    if (Throw) throw std::runtime_error("receiver broke");
    Arrivals.push_back({std::string(text), std::this_thread::get_id(), InUpdate});
  }

 protected:
  void Awake() override { MessageChannel::AddReceiver("Respond", *this, &Receiver::Respond); }
  // The registration refers to this component, so it has to end before the component is gone.
  void OnDestroy() override { MessageChannel::RemoveReceivers(*this); }
  void Update() override {
    // The flag stays up until the posting thread has been joined, so a text delivered straight
    // from Post would be recorded as DuringUpdate and with the wrong thread.
    InUpdate = true;
    // A companion thread posts while the frame runs; the text must wait for the frame's end.
    std::thread([] { MessageChannel::Post("Bridge", "Respond", "from a thread"); }).join();
    InUpdate = false;
  }
};

class MessageChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetEngineState();
    app.AddSystem(channel);
    receiver = &app.GetScene().CreateObject("Bridge").AddComponent<Receiver>();
  }
  void TearDown() override { testing_support::ResetEngineState(); }

  engine::Application app{engine::ApplicationSettings{}};
  // The channel gets a function that looks up the scene, so it must be declared after the app that
  // the function reads.
  MessageChannel channel{[this] { return &app.GetScene(); }};
  Receiver* receiver = nullptr;
};

}  // namespace

TEST_F(MessageChannelTest, AMessagePostedFromAnotherThreadArrivesOnTheMainThreadAtTheNextFrameStart) {
  app.RunFrame(1.0f / 60);
  EXPECT_TRUE(receiver->Arrivals.empty()) << "posted during the frame, so not yet delivered";
  // The second frame delivers the first frame's text before its own Update posts another, so only
  // the first arrival is examined.
  app.RunFrame(1.0f / 60);
  ASSERT_FALSE(receiver->Arrivals.empty());
  EXPECT_EQ(receiver->Arrivals[0].Text, "from a thread");
  EXPECT_EQ(receiver->Arrivals[0].Thread, std::this_thread::get_id());
  EXPECT_FALSE(receiver->Arrivals[0].DuringUpdate);
}

TEST_F(MessageChannelTest, MessagesArriveInTheOrderPostedAndOnlyAtTheNamedObject) {
  auto& other = app.GetScene().CreateObject("Other").AddComponent<Receiver>();
  MessageChannel::Post("Other", "Respond", "a");
  MessageChannel::Post("Other", "Respond", "b");
  MessageChannel::DeliverTo(app.GetScene());
  ASSERT_EQ(other.Arrivals.size(), 2u);
  EXPECT_EQ(other.Arrivals[0].Text, "a");
  EXPECT_EQ(other.Arrivals[1].Text, "b");
  EXPECT_TRUE(receiver->Arrivals.empty());
}

struct Undeliverable {
  const char* Object;
  const char* Operation;
  const char* Logged;
};

void PrintTo(const Undeliverable& c, std::ostream* out) { *out << c.Object << " " << c.Operation; }

class MessageChannelUndeliverableTest : public MessageChannelTest, public testing::WithParamInterface<Undeliverable> {};

TEST_P(MessageChannelUndeliverableTest, IsLoggedOnceAndDropped) {
  LogCapture log;
  // Three posts fall into one delivery and a fourth into a later one. A single warning in total
  // shows that the limit spans deliveries.
  for (int i = 0; i < 3; ++i) MessageChannel::Post(GetParam().Object, GetParam().Operation, "x");
  MessageChannel::DeliverTo(app.GetScene());
  MessageChannel::Post(GetParam().Object, GetParam().Operation, "x");
  MessageChannel::DeliverTo(app.GetScene());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().Logged));
  EXPECT_TRUE(receiver->Arrivals.empty());
}

// The last case differs from the real object only in its first letter: names are matched
// case-sensitively.
INSTANTIATE_TEST_SUITE_P(Cases, MessageChannelUndeliverableTest,
                         testing::Values(Undeliverable{"Nobody", "Respond", "no such object"},
                                         Undeliverable{"Bridge", "Unknown", "no such operation"},
                                         Undeliverable{"bridge", "Respond", "no such object"}));

TEST_F(MessageChannelTest, AReceiverThatThrowsIsLoggedAndLaterMessagesStillArrive) {
  LogCapture log;
  receiver->Throw = true;
  MessageChannel::Post("Bridge", "Respond", "first");
  MessageChannel::DeliverTo(app.GetScene());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "receiver broke"));
  receiver->Throw = false;
  MessageChannel::Post("Bridge", "Respond", "second");
  MessageChannel::DeliverTo(app.GetScene());
  // Respond throws before it records anything, so a size of 1 also shows that the failed text
  // isn't delivered again.
  ASSERT_EQ(receiver->Arrivals.size(), 1u);
  EXPECT_EQ(receiver->Arrivals[0].Text, "second");
}

TEST_F(MessageChannelTest, AMessageForADestroyedReceiverIsDroppedWithoutACrash) {
  LogCapture log;
  app.GetScene().Destroy(receiver->GetGameObject());
  // The frame lets the destruction finish, including the OnDestroy that unregisters the receiver.
  app.RunFrame(1.0f / 60);
  MessageChannel::Post("Bridge", "Respond", "late");
  MessageChannel::DeliverTo(app.GetScene());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no such object"));
}
