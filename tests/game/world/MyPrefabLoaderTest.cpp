/*
 * Checks how objects are made, handed out and taken back by key. Get works within the call,
 * loading the template if it must, and throws on failure. Get_Async settles a shared request
 * instead: at once for a pooled key, otherwise on a later frame, with any failure put in the
 * request's error. Release_MyObject returns an object to the pool that made it, where it waits
 * inactive under the registry. Requests made while a key is loading share that load and its
 * failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/MyPrefabLoader.h"
#include "tests/game/world/WorldFixture.h"

using game::MyObject;
using testing::HasSubstr;

namespace {

class MyPrefabLoaderTest : public testing::Test, public testing_support::WorldFixture {
 public:
  // A request and the handle of the task that serves it.
  std::pair<std::shared_ptr<game::MyPrefabLoader::TaskData<MyObject>>, engine::TaskHandle> MakeTaskDataAndStart(const std::string& key) {
    // The request is shared between the caller and the task, so the test can still read its
    // outcome after the task has ended.
    auto request = game::MyPrefabLoader::MakeTaskData();
    engine::TaskHandle task = Loader->Get_Async(key, request);
    return {std::move(request), std::move(task)};
  }
};

}  // namespace

TEST_F(MyPrefabLoaderTest, ARequestForAPooledKeyIsServedInsideTheCall) {
  // Get loads the template and makes the pool; the release leaves one idle object in it, so the
  // request needs no frame.
  Loader->Get("Tree")->Release_MyObject();
  auto request = Request("Tree");
  ASSERT_NE(request->data, nullptr);
  EXPECT_EQ(request->data->Name(), "Tree");
}

TEST_F(MyPrefabLoaderTest, TwoRequestsInOneFrameShareOneLoadAndGetDifferentObjects) {
  auto first = Request("Tree");
  // The key is already loading, so this request waits for the first one's load instead of starting
  // a second, which would make a second pool.
  auto second = Request("Tree");
  EXPECT_EQ(first->data, nullptr) << "an unloaded template arrives on a later frame";
  EXPECT_TRUE(Loader->IsLoading("Tree"));
  RunFrames(2);
  ASSERT_NE(first->data, nullptr);
  ASSERT_NE(second->data, nullptr);
  EXPECT_NE(first->data, second->data);
  EXPECT_EQ(first->data->Pool(), second->data->Pool()) << "both come from the one pool of the one load";
  EXPECT_EQ(first->data->Pool(), Loader->FindPool("Tree"));
  EXPECT_FALSE(Loader->IsLoading("Tree"));
}

TEST_F(MyPrefabLoaderTest, AReleasedObjectComesBackLastInFirstOutWhereItWasLeft) {
  MyObject* older = Loader->Get("Rock");
  MyObject* newer = Loader->Get("Rock");
  engine::GameObject& elsewhere = App->GetScene().CreateObject("elsewhere");
  for (MyObject* object : {older, newer}) {
    object->GetGameObject().SetParent(&elsewhere, false);
    object->GetGameObject().SetActive(true);
  }
  // The holder stands at the origin, so this is also the world position that must survive the
  // release and the change of parent.
  newer->GetTransform().SetPosition({4, 0, 2});
  const int newerId = newer->Id_MyObject();
  // The older object goes back first and the newer lies on top, so the next Get returns newer and
  // the one after it older.
  older->Release_MyObject();
  newer->Release_MyObject();
  EXPECT_EQ(Loader->FindPool("Rock")->PoolSize(), 2);

  MyObject* again = Loader->Get("Rock");
  EXPECT_EQ(again, newer);
  EXPECT_EQ(again->Id_MyObject(), newerId);
  EXPECT_FALSE(again->GetGameObject().ActiveSelf());
  EXPECT_EQ(again->GetGameObject().Parent(), Registry);
  EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(4, 0, 2));
  EXPECT_EQ(Loader->Get("Rock"), older);
}

TEST_F(MyPrefabLoaderTest, NewObjectsAreInactiveEvenFromAnActiveTemplateAndGetRunWideIds) {
  // The id counter runs on across tests in the same process, so ids are compared with its value
  // now and not with fixed numbers.
  const int madeBefore = MyObject::MadeCount();
  MyObject* rock = Loader->Get("Rock");
  MyObject* tree = Loader->Get("Tree");
  EXPECT_FALSE(rock->GetGameObject().ActiveSelf());
  // A freshly made object has no parent, unlike one that has been through the pool, which sits
  // under the registry.
  EXPECT_EQ(rock->GetGameObject().Parent(), nullptr);
  EXPECT_EQ(rock->Id_MyObject(), madeBefore);
  EXPECT_EQ(tree->Id_MyObject(), madeBefore + 1);
}

TEST_F(MyPrefabLoaderTest, ReleaseHandlersRunBeforeThePoolTakesTheObjectBack) {
  MyObject* tree = Loader->Get("Tree");
  tree->GetGameObject().SetActive(true);
  // Starts as false, so the test fails both when the handler runs after the deactivation and when
  // it does not run at all.
  bool wasActive = false;
  tree->OnRelease_MyObject.Add([&] { wasActive = tree->GetGameObject().ActiveSelf(); });
  tree->Release_MyObject();
  EXPECT_TRUE(wasActive);
  EXPECT_FALSE(tree->GetGameObject().ActiveSelf());
}

TEST_F(MyPrefabLoaderTest, KeysThatCannotBeServedFailClearlyAndRegisterNothing) {
  struct Case {
    const char* Key;
    const char* Message;
  };
  // The first key is not listed at all; the other two are listed, but their templates yield no
  // usable object and share one message.
  const Case cases[] = {
      {"Nobody", "Nobody not exist"},
      {"Hollow", "Hollow template at Prefabs/Hollow is missing or has no MyObject"},
      {"Ghost", "Ghost template at Prefabs/Ghost is missing or has no MyObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    // The log gathers entries over all cases, so counts are taken relative to this point:
    // unchanged after Get, one higher after the request.
    const std::size_t errorsBefore = Log.Count(engine::LogLevel::Error);
    try {
      Loader->Get(c.Key);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_THAT(error.what(), testing::StartsWith(c.Message));
    }
    EXPECT_FALSE(Loader->HasPool(c.Key));
    EXPECT_EQ(Log.Count(engine::LogLevel::Error), errorsBefore) << "the caller of Get receives the failure to report";

    // The same key again through the request path, where the failure lands in the request and the
    // log instead of being thrown.
    auto request = Request(c.Key);
    RunFrames(2);
    EXPECT_EQ(request->data, nullptr);
    EXPECT_THAT(request->error, HasSubstr(c.Message));
    EXPECT_FALSE(Loader->IsLoading(c.Key));
    EXPECT_FALSE(Loader->HasPool(c.Key));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, c.Message));
    EXPECT_EQ(Log.Count(engine::LogLevel::Error), errorsBefore + 1) << "a failed request is logged once";
  }
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "myPoolObject True, Prefabs/Hollow"));
}

TEST_F(MyPrefabLoaderTest, RequestsWaitingOnAFailingLoadFailTooInsteadOfWaitingForEver) {
  auto first = Request("Ghost");
  // This request did not start the load, so it learns of the failure only if the loader passes it
  // on to those waiting.
  auto second = Request("Ghost");
  RunFrames(3);
  EXPECT_THAT(first->error, HasSubstr("Ghost template"));
  EXPECT_THAT(second->error, HasSubstr("Ghost template"));
}

TEST_F(MyPrefabLoaderTest, AnEmptyOrRepeatingListIsHandledAsListed) {
  WritePrefabList({});
  game::MyPrefabLoader& empty = App->GetScene().CreateObject("empty").AddComponent<game::MyPrefabLoader>();
  empty.Init("Jsons/Prefab/PrefabPath");
  // An empty list is accepted by Init; the failure comes at the first Get, because no key is
  // listed.
  EXPECT_THROW(empty.Get("Tree"), std::runtime_error);

  // Rows are registered in order until the third repeats Tree and throws. Rock, read before it,
  // stays listed, while Marker, after it, is never reached.
  WritePrefabList({{"Tree", "Prefabs/Tree"}, {"Rock", "Prefabs/Rock"}, {"Tree", "Prefabs/Rock"}, {"Marker", "x"}});
  game::MyPrefabLoader& repeated = App->GetScene().CreateObject("repeated").AddComponent<game::MyPrefabLoader>();
  EXPECT_THROW(repeated.Init("Jsons/Prefab/PrefabPath"), std::invalid_argument);
  EXPECT_TRUE(repeated.IsListed("Rock"));
  EXPECT_FALSE(repeated.IsListed("Marker")) << "entries after the repeated key are not registered";
}

TEST_F(MyPrefabLoaderTest, ReleasingAnObjectNoPoolMadeIsAnError) {
  MyObject& loose = App->GetScene().CreateObject("loose").AddComponent<MyObject>();
  EXPECT_THROW(loose.Release_MyObject(), std::logic_error);
}

TEST_F(MyPrefabLoaderTest, FillingAPoolLeavesThatManyIdleObjectsWhichLaterGetsHandOutWithoutCopying) {
  Loader->Fill("Rock", 3);
  game::MyObjectPool* pool = Loader->FindPool("Rock");
  ASSERT_NE(pool, nullptr) << "the template is loaded at once";
  EXPECT_EQ(pool->PoolSize(), 3);
  // The number is a target and not an amount to add: three idle objects already cover a request
  // for two.
  Loader->Fill("Rock", 2);
  EXPECT_EQ(pool->PoolSize(), 3) << "a fuller pool is left as it is";

  std::vector<MyObject*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(Loader->Get("Rock"));
  EXPECT_EQ(pool->PoolSize(), 0);
  for (MyObject* object : taken) {
    EXPECT_FALSE(object->GetGameObject().ActiveSelf());
    EXPECT_EQ(object->GetGameObject().Parent(), Registry) << "filled objects wait under the registry";
    EXPECT_EQ(object->Pool(), pool);
  }
  // Two of them back: a fill to three makes one more, not three.
  taken[0]->Release_MyObject();
  taken[1]->Release_MyObject();
  Loader->Fill("Rock", 3);
  EXPECT_EQ(pool->PoolSize(), 3);
  EXPECT_THROW(Loader->Fill("Nobody", 2), std::runtime_error);
  EXPECT_FALSE(Loader->HasPool("Nobody"));
}

// A request settles when its task ends, however that happens: one whose task is ended before
// the template arrives fails as aborted, and the task's handle says it was aborted.
TEST_F(MyPrefabLoaderTest, ARequestWhoseTaskIsEndedBeforeDeliveringFailsAsAbortedInsteadOfWaitingForEver) {
  struct Case {
    const char* Name;
    const char* Key;  // a key of its own: the one before is pooled by then
    // Ends the tasks in the way the case names. The lambdas capture nothing, so they convert to
    // plain function pointers and get the fixture as an argument.
    void (*End)(MyPrefabLoaderTest&);
  };
  const Case cases[] = {
      {"the registry's object deactivated", "Tree", [](MyPrefabLoaderTest& t) { t.Registry->SetActive(false); }},
      {"the registry's tasks stopped", "Rock", [](MyPrefabLoaderTest& t) { t.Loader->StopAllTasks(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first request does the loading and the second waits on it; an abort has to settle both.
    auto loading = MakeTaskDataAndStart(c.Key);
    auto waiting = MakeTaskDataAndStart(c.Key);
    ASSERT_TRUE(Loader->IsLoading(c.Key));
    ASSERT_EQ(loading.second.State(), engine::TaskState::Running);
    c.End(*this);
    for (const auto* request : {&loading, &waiting}) {
      EXPECT_EQ(request->first->data, nullptr);
      EXPECT_TRUE(request->first->IsSettled()) << "not pending for ever";
      EXPECT_EQ(request->first->error, game::MyPrefabLoader::AbortedReason(c.Key));
      EXPECT_EQ(request->second.State(), engine::TaskState::Aborted);
    }
    // A key still marked as loading would leave later requests waiting for a load that no longer
    // runs.
    EXPECT_FALSE(Loader->IsLoading(c.Key));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, std::string(c.Key) + " aborted"));

    // Undoes the first case's deactivation so that tasks can run again; in the second case the
    // registry was never switched off.
    Registry->SetActive(true);
    auto later = MakeTaskDataAndStart(c.Key);
    RunFrames(2);
    EXPECT_NE(later.first->data, nullptr) << "a later request is served as usual";
    EXPECT_EQ(later.second.State(), engine::TaskState::Succeeded);
    if (later.first->data) later.first->data->Release_MyObject();
  }
}
